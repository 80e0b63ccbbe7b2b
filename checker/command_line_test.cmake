# Run by ctest: what collection-check prints around the findings, and its
# exit codes, on small collections made here.
#   CHECKER  collection-check (a native build's)
#   WORK     a folder to make the collections in
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/clean ${WORK}/renamed ${WORK}/empty)
file(WRITE ${WORK}/clean/launcher.ini
     "[Options]\r\nNumEntries=1\r\n[Entry1]\r\nName=Notes\r\nInstallTxt=$CURRENTPATH$\\notes.txt\r\n")
file(WRITE ${WORK}/clean/notes.txt "Read me.\r\n")
file(WRITE ${WORK}/renamed/menu.exe "MZ")
file(WRITE ${WORK}/renamed/menu.ini "[Options]\r\n")

set(failures "")
# expect(NAME CODE OUTPUT ARGUMENTS...): OUTPUT is stdout and stderr together.
function(expect name code output)
  execute_process(COMMAND ${CHECKER} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT got EQUAL code OR NOT "${out}${err}" STREQUAL "${output}")
    message("${name}: expected exit code ${code} and\n${output}got ${got} and\n${out}${err}")
    set(failures "${failures} ${name}" PARENT_SCOPE)
  endif()
endfunction()

expect(summary 0 "clean/launcher.ini: 1 entry, 1 file named, no problems\n" clean)
expect(quiet 0 "" --quiet clean)
expect(json 0 "{\"findings\": [], \"errors\": 0, \"warnings\": 0, \"notes\": 0}\n"
       --format=json clean)
expect(renamed 0 "renamed/menu.ini: note: there is no launcher.ini, so this is checked as the settings file of menu.exe, the launcher renamed\nrenamed/menu.ini: 0 entries, 0 files named, no problems\n"
       renamed)
expect(no_settings 2 "empty/launcher.ini: error: there is no settings file: the launcher would show an empty list titled \"Brelvane\"\n"
       empty)
expect(missing_folder 2 "collection-check: there is no folder or settings file \"cd/\"\n" cd/)
expect(missing_absolute 2
       "collection-check: there is no folder or settings file \"${WORK}/nowhere\"\n"
       ${WORK}/nowhere)

if(failures)
  message(FATAL_ERROR "failed:${failures}")
endif()
