# The files of this folder, one per line: a new file is one more line here.
set(_files
    cautosync.cpp
    cautosync.h
    cdevicectrldatagen.cpp
    cdevicectrldatagen.h
    centerctrldatagen.cpp
    centerctrldatagen.h
    cmatrixctrldatagen.cpp
    cmatrixctrldatagen.h
    copenrequests.cpp
    copenrequests.h
    coutcome.cpp
    coutcome.h
    cotherctrldatagen.cpp
    cotherctrldatagen.h
    creadwatch.cpp
    creadwatch.h
    cscrnctrldatagen.cpp
    cscrnctrldatagen.h
    cseatctrldatagen.cpp
    cseatctrldatagen.h
    csender.cpp
    csender.h
    csyncobserver.cpp
    csyncobserver.h
    ctiminggetnode.cpp
    ctiminggetnode.h
    ctiminggetsingal.cpp
    ctiminggetsingal.h
    cuserctrldatagen.cpp
    cuserctrldatagen.h
    onvifipcdatagen.cpp
    onvifipcdatagen.h)
list(TRANSFORM _files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(korvane_core PRIVATE ${_files})
