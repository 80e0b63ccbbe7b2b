# Run by ctest: a collection, and every examples/*.ini in it (read with
# /I=examples\NAME, as the sample's notes say to start them), must check with
# nothing above a note.
#   COLLECTION  a finished collection (dist/); skipped when it is not built yet
#   SOURCE, STAGE, MEDIA, PYTHON  instead: the sample staged from the sources
#               and the media the build made, as the dist target stages it, less
#               the programs a native build cannot make
#   CHECKER     collection-check; EMULATOR runs it when it is a Windows program
if(SOURCE)
  set(tool ${SOURCE}/tools/make_sample_media.py)
  file(REMOVE_RECURSE ${STAGE})
  set(steps "text|${SOURCE}/sample|${STAGE}")
  if(EXISTS ${SOURCE}/examples)
    list(APPEND steps "text|${SOURCE}/examples|${STAGE}/examples")
  endif()
  foreach(step ${steps})
    string(REPLACE "|" ";" arguments "${step}")
    execute_process(COMMAND ${PYTHON} ${tool} ${arguments} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "staging the sample failed: ${tool} ${arguments}")
    endif()
  endforeach()
  file(GLOB media ${MEDIA}/*)
  if(NOT media)
    message(FATAL_ERROR "no sample media in ${MEDIA}: build the sample_media target")
  endif()
  file(COPY ${media} DESTINATION ${STAGE})
  set(COLLECTION ${STAGE})
  set(assumed --assume=launcher.exe --assume=dummy.exe --assume=Программы/dummy.exe)
elseif(NOT EXISTS ${COLLECTION}/launcher.ini)
  message("${COLLECTION} is not built yet: nothing to check")
  return()
endif()

set(unclean "")
file(GLOB examples RELATIVE ${COLLECTION}/examples ${COLLECTION}/examples/*.ini)
foreach(settings "" ${examples})
  set(switches "")
  if(settings)
    set(switches "/I=examples\\${settings}")
  endif()
  execute_process(COMMAND ${EMULATOR} ${CHECKER} ${assumed} . ${switches}
                  WORKING_DIRECTORY ${COLLECTION}
                  RESULT_VARIABLE code OUTPUT_VARIABLE found ERROR_VARIABLE problems)
  message("collection-check . ${switches}: exit code ${code}\n${found}${problems}")
  if(NOT code EQUAL 0)
    list(APPEND unclean "launcher.ini ${switches}")
  endif()
endforeach()
if(unclean)
  message(FATAL_ERROR "not clean: ${unclean}")
endif()
