# varuno_warnings(<target>...): the warnings our own code is built with, and -Werror when
# VARUNO_WERROR is on. Private to each target, so neither Qt's headers nor a dependant's
# flags change; code that Qt generates into the target (moc, type registrations, QML cache)
# is compiled with them too and is kept free of warnings.
function(varuno_warnings)
  foreach(_target ${ARGN})
    target_compile_options(${_target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
    if(VARUNO_WERROR)
      target_compile_options(${_target} PRIVATE -Werror)
    endif()
    set_property(TARGET ${_target} PROPERTY VARUNO_WARNINGS ON)
  endforeach()
endfunction()

# varuno_check_warnings(<dir>): stops the configuration when a program or library defined
# under <dir> was left out of varuno_warnings. Targets that Qt adds on its own (resources,
# QML caches: object libraries and custom targets) are not ours to check.
function(varuno_check_warnings dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target ${_targets})
    get_target_property(_type ${_target} TYPE)
    if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
      get_target_property(_done ${_target} VARUNO_WARNINGS)
      if(NOT _done)
        message(FATAL_ERROR "${_target} (${dir}) is built without our warnings: add varuno_warnings(${_target})")
      endif()
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    varuno_check_warnings(${_sub})
  endforeach()
endfunction()
