# vantrel_resources(target script.rc [MODULE name] [LIBRARY] [INCLUDES dir...])
# Compiles a resource script into the target: the given directories, the
# layer's headers and the shared desktop helpers' headers and pictures
# (common/include, common/res) are the include path (the script's own directory comes
# first for quoted names); the compile runs again when the script, anything
# it includes or a picture file it names changes. MODULE is the module name
# the resources register under (default: the target's OUTPUT_NAME); LIBRARY
# makes the script's output the module descriptor of a resource-only library.
function(vantrel_resources target script)
  cmake_parse_arguments(RES "LIBRARY" "MODULE" "INCLUDES" ${ARGN})
  get_filename_component(script ${script} ABSOLUTE)
  get_filename_component(base ${script} NAME_WE)
  if(NOT RES_MODULE)
    get_target_property(RES_MODULE ${target} OUTPUT_NAME)
    if(NOT RES_MODULE)
      string(TOUPPER ${target} RES_MODULE)
    endif()
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${base}_res.cpp)
  set(args)
  foreach(dir ${RES_INCLUDES} ${PROJECT_SOURCE_DIR}/platform/include ${PROJECT_SOURCE_DIR}/common/include
              ${PROJECT_SOURCE_DIR}/common/res)
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND args -I ${dir})
  endforeach()
  if(RES_LIBRARY)
    list(APPEND args --library)
  endif()
  add_custom_command(OUTPUT ${out}
                     COMMAND vantrel_rc ${args} --module ${RES_MODULE} --depfile ${out}.d -o ${out} ${script}
                     DEPENDS vantrel_rc ${script}
                     DEPFILE ${out}.d
                     COMMENT "Compiling the resources of ${RES_MODULE} from ${base}.rc"
                     VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# The resource scripts of a module folder (res/*.rc), compiled into its
# target; a folder without code is a library of resources only.
function(vantrel_folder_resources target modname has_code)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/res/*.rc)
  set(library LIBRARY)
  if(has_code)
    set(library)
  endif()
  foreach(script ${scripts})
    vantrel_resources(${target} ${script} MODULE ${modname} ${library}
                      INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/include ${CMAKE_CURRENT_SOURCE_DIR}/res)
    set(library)  # one descriptor for the module
  endforeach()
endfunction()
