# The files of this folder, one per line: a new file is one more line here.
set(_files
    WebMediaDecoder.cpp
    WebMediaDecoder.h
    WebMediaStream.cpp
    WebMediaStream.h
    cavlogrouter.cpp
    cavlogrouter.h
    cdecoder.cpp
    cdecoder.h
    cdecoderdevice.h
    cframe.cpp
    cframe.h
    crenderthread.cpp
    crenderthread.h
    cvideodevice.cpp
    cvideodevice.h
    ffplaycore.cpp
    ffplaycore.h
    playutils.cpp
    playutils.h
    previewthread.cpp
    previewthread.h)
list(TRANSFORM _files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(korvane_core PRIVATE ${_files})
