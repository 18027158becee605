#include "appevent.h"

AppEvent* AppEvent::getInstance()
{
    // Created on first use, destroyed at program exit.
    static AppEvent instance;
    return &instance;
}
