# The files of this folder, one per line: a new file is one more line here.
set(_files
    clogger.cpp
    clogger.h
    cstartuptrace.cpp
    cstartuptrace.h)
list(TRANSFORM _files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(korvane_core PRIVATE ${_files})
