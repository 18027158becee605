#pragma once
// Fetches the screen lists of the logged-in user; created for one call.

class CScrnDataGetJob
{
public:
    CScrnDataGetJob() = default;

    bool getScrnList(bool sync);      // 1501
    bool getScrnBasicList(bool sync); // 1554
};
