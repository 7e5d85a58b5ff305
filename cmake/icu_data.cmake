# ICU's data table cut down to the items the program reads (cmake/icu_data_items.txt): Debian's
# libicudata.a carries 31 MB of it, three fifths of the executable, of which the program uses the
# code-page converters alone (1 MB). Made at configure time from Debian's archive with ICU's own
# tools (icu-devtools): the archive's table is taken out of its object, the listed items are
# packed into a new table of the same name, and genccode writes that as assembly.
#
# Sets TESSARO_ICU_DATA_SOURCE to the assembly of the cut-down table, or leaves it empty (with a
# warning) when a tool or a listed item is missing: the whole archive is then linked.
function(tessaro_icu_data archive)
  unset(TESSARO_ICU_DATA_SOURCE PARENT_SCOPE)
  set(items ${CMAKE_SOURCE_DIR}/cmake/icu_data_items.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${archive} ${items})
  find_program(TESSARO_ICUPKG icupkg PATHS /usr/sbin /usr/local/sbin)
  find_program(TESSARO_GENCCODE genccode PATHS /usr/sbin /usr/local/sbin)
  if(NOT TESSARO_ICUPKG OR NOT TESSARO_GENCCODE)
    message(WARNING "icupkg or genccode not found (icu-devtools): the whole ICU data table "
                    "is linked in")
    return()
  endif()

  set(dir ${CMAKE_BINARY_DIR}/icu_data)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/object ${dir}/items ${dir}/out)
  execute_process(COMMAND ${CMAKE_AR} x ${archive} WORKING_DIRECTORY ${dir}/object
                  RESULT_VARIABLE result)
  # The archive holds one object, named after the table: icudt<version><endianness>_dat.o.
  file(GLOB object ${dir}/object/icudt*_dat.o)
  list(LENGTH object count)
  if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(WARNING "no single ICU data object in ${archive}: the whole table is linked in")
    return()
  endif()
  get_filename_component(object_name ${object} NAME)
  string(REGEX MATCH "^(icudt([0-9]+)[lbe])_dat\\.o$" matched ${object_name})
  set(package ${CMAKE_MATCH_1})
  set(entry icudt${CMAKE_MATCH_2})

  # Each step ends the function with a warning when it fails; icupkg names a listed item
  # missing from the table, or one needed by another, as "missing".
  foreach(step copy extract pack assemble)
    if(step STREQUAL "copy")
      set(command ${CMAKE_OBJCOPY} -O binary --only-section=.rodata ${object}
          ${dir}/${package}.dat)
    elseif(step STREQUAL "extract")
      set(command ${TESSARO_ICUPKG} -x ${items} -d ${dir}/items ${dir}/${package}.dat)
    elseif(step STREQUAL "pack")
      set(command ${TESSARO_ICUPKG} -tl -s ${dir}/items -a ${items} new ${dir}/out/${package}.dat)
    else()
      set(command ${TESSARO_GENCCODE} -q -a gcc -e ${entry} --skip-dll-export -d ${dir}/out
          ${dir}/out/${package}.dat)
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
    if(NOT result EQUAL 0 OR error MATCHES "missing")
      message(WARNING "cutting ICU's data table down failed at ${step}: ${error}\n"
                      "The whole table is linked in.")
      return()
    endif()
  endforeach()
  # Copied only when it changed, so that configuring again rebuilds nothing.
  set(source ${CMAKE_BINARY_DIR}/${package}_dat.S)
  file(COPY_FILE ${dir}/out/${package}_dat.S ${source} ONLY_IF_DIFFERENT)
  set(TESSARO_ICU_DATA_SOURCE ${source} PARENT_SCOPE)
endfunction()
