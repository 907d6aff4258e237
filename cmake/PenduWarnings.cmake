# Warnings and sanitizers applied to every target of ours.
function(pendu_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(PENDU_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(PENDU_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
