#include "cjobbase.h"

// Out of line so the vtable has one home.
CJobBase::~CJobBase() = default;
