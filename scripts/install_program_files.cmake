# Copies each shipped file of the program folder unless it is there already.
file(GLOB shipped RELATIVE ${SRC} ${SRC}/*)
file(MAKE_DIRECTORY ${DEST})
foreach(name IN LISTS shipped)
  if(NOT EXISTS ${DEST}/${name})
    file(COPY ${SRC}/${name} DESTINATION ${DEST})
  endif()
endforeach()
