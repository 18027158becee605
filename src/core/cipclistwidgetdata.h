#pragma once
// The camera tab of the signal list panel: a tree of every camera and of the
// cameras of each signal group, or a flat search list; rows are dragged onto
// the wall. GUI thread; it reads snapshots of the stores.

#include "core/cipclistmode.h"

#include <QString>

#include <memory>

class CIPCListWidgetData
{
public:
    CIPCListWidgetData();
    virtual ~CIPCListWidgetData();
    CIPCListWidgetData(const CIPCListWidgetData&) = delete;
    CIPCListWidgetData& operator=(const CIPCListWidgetData&) = delete;

    void updateTreeMode();
    bool updateIpcCompleterMode(const QString& text);

    CIPCListMode* getModel() const { return m_pModel.get(); }

private:
    std::unique_ptr<CIPCListMode> m_pModel;
};
