# make run   : installs what the game needs, builds the game alone (no tests, benchmarks) and starts it.
# make test  : installs everything, builds and runs every test, builds everything as packagers do
#              (Release), runs every test again under ASan+UBSan, then the rules layer's tests built for
#              Windows (MinGW-w64) under Wine, and on a Debian 12 machine the normal suite once more
#              in a Debian 13 root (PENDU_DEBIAN13=0 leaves that stage out). Warnings are errors.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
RELEASE_BUILD ?= build-release
WINDOWS_BUILD ?= build-windows
GENERATOR  ?= Ninja
CMAKE_ARGS ?=

.PHONY: deps deps-run deps-deb test-debian13 build build-game build-release run test test-normal test-sanitize test-windows bench fuzz deb regen-resources clean

deps:
	@tools/setup-debian.sh test

deps-run:
	@tools/setup-debian.sh run

deps-deb:
	@tools/setup-debian.sh deb

build: deps
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DBUILD_TESTING=ON -DPENDU_BENCH=ON -DPENDU_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD)

# The configuration packagers use (cmake -DCMAKE_BUILD_TYPE=Release, everything built), with warnings
# as errors: it builds for them, and any warning their optimiser adds stops us first.
build-release: deps
	cmake -S . -B $(RELEASE_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPENDU_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(RELEASE_BUILD)

# The game and the files that lie beside it, nothing else.
build-game: deps-run
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DBUILD_TESTING=OFF -DPENDU_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD) --target jeu-du-pendu

run: build-game
	$(BUILD)/bin/jeu-du-pendu

test-normal: build
	ctest --test-dir $(BUILD) --output-on-failure -j2

test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPENDU_SANITIZE=ON -DPENDU_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j2

# The rules layer alone, no Qt: cross-built with MinGW-w64, each test program run under Wine (-V: the
# GoogleTest runners' own reports).
test-windows: deps
	cmake -S tests/windows -B $(WINDOWS_BUILD) -G $(GENERATOR) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/MinGW-w64.cmake $(CMAKE_ARGS)
	cmake --build $(WINDOWS_BUILD)
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -V -j2

# The normal suite on Debian 13, in a root made with debootstrap (tools/test-debian13.sh).
test-debian13: deps
	tools/test-debian13.sh

# From Debian 12, Debian 13 is tried too; on Debian 13 the suite above is that release's already.
DEBIAN_VERSION := $(shell . /etc/os-release 2>/dev/null && echo $$VERSION_ID)
PENDU_DEBIAN13 ?= $(if $(filter 12,$(DEBIAN_VERSION)),1,0)
test: test-normal build-release test-sanitize test-windows $(if $(filter 1,$(PENDU_DEBIAN13)),test-debian13)

bench: build
	cmake --build $(BUILD) --target benchmarks
	bench/run-all.sh $(BUILD)

fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DPENDU_FUZZ=ON -DBUILD_TESTING=OFF -DPENDU_BENCH=OFF
	cmake --build $(FUZZ_BUILD) --target fuzz_serie
	mkdir -p $(FUZZ_BUILD)/corpus-serie
	cp -n resources/series/*.pdu $(FUZZ_BUILD)/corpus-serie/ 2>/dev/null || true

# The package of the game alone, then Debian's checker: errors and warnings stop here.
deb: deps-deb
	cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_ARGS)
	cmake --build $(BUILD) --target jeu-du-pendu pendu_debian_docs
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error,warning --pedantic $(BUILD)/jeu-du-pendu_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD) $(WINDOWS_BUILD)
