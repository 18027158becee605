#pragma once
// Pointer shape over the kit's own widgets: the application's override
// cursor, replaced (never stacked) so that one shape is in force at a time.

#include <Qt>

void setOverrideCursorShape(Qt::CursorShape shape);
