# The shared records, codes and helpers, one per line.
set(_files
    commonDefine.h
    cprotocolDefine.h
    cprotocoldata.h
    crequesttable.h
    globaldef.h
    utils.h)
list(TRANSFORM _files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(korvane_core PRIVATE ${_files})
