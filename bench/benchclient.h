#pragma once
// The benchmarks' client: the main window with the real video-wall page,
// linked at the product's timings to a fake manager that holds the bench's
// installation. Going, it takes the product's own shutdown road before the
// manager stops.

#include "core/cconfig.h"
#include "dialog/cpageregistry.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnswitchwidget.h"
#include "dialog/scrn/cscrnwidget.h"
#include "fakemanagerprocess.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"
#include "ui/cautofittextbutton.h"

#include <QJsonObject>
#include <QSize>
#include <QTest>

#include <cstdio>
#include <memory>

namespace bench {

class BenchClient
{
public:
    struct Options
    {
        EPageSlot emptyFrom = e_matrixPage; // this slot and the later ones get empty pages
        QSize windowSize{1600, 900};
        bool matrixRights = false; // the matrix page's rights besides the wall's
    };

    BenchClient() = default;
    ~BenchClient()
    {
        if (m_main) {
            m_main.reset();
            takeShutdownRoad();
        }
        m_manager.stop();
    }
    BenchClient(const BenchClient&) = delete;
    BenchClient& operator=(const BenchClient&) = delete;

    // Starts the manager with `installation`, links to it and shows the main
    // window. False, having said why, when the manager, the link or the wall
    // page is missing.
    bool start(const QJsonObject& installation, const Options& options)
    {
        for (int slot = options.emptyFrom; slot < e_pageSlotCount; ++slot)
            CPageRegistry::registerPage(EPageSlot(slot),
                                        [](QWidget* parent) { return CPageRegistry::createEmptyPage(parent); });
        if (!m_manager.start(FakeManagerProcess::Options(), kStateWaitMs)
            || !connectBareLink(CSender::getInstance(), m_manager.tcpPort(), kStateWaitMs)) {
            std::fprintf(stderr, "no fake manager\n");
            return false;
        }
        CSender::getInstance().tcpClient()->setTimings(sLinkTimings()); // the product's timings
        CConfig::getInstance()->setScrnPreviewOpen(false);
        KorvaneRights rights;
        rights.scrnRights = e_all_right;
        if (options.matrixRights)
            rights.matrixRights = e_all_right;
        CConfig::getInstance()->setModuleRights(rights);
        m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation}});

        m_main = std::make_unique<MainWindow>();
        m_main->resize(options.windowSize);
        m_main->show();
        m_main->showInitWidget();
        m_page = m_main->findChild<CScrnCtrlWidget*>();
        if (!m_page) {
            std::fprintf(stderr, "the pages are missing\n");
            return false;
        }
        return true;
    }

    FakeManagerProcess& manager() { return m_manager; }
    MainWindow* mainWindow() const { return m_main.get(); }
    CScrnCtrlWidget* page() const { return m_page; }

    // Clicks the tab of wall `scrnID` in the page's switch bar, as the operator does.
    void clickWall(qint64 scrnID) const
    {
        for (CAutoFitTextButton* button : m_page->scrnWidget()->switchBar()->buttons()) {
            if (button->data().toLongLong() == scrnID)
                QTest::mouseClick(button, Qt::LeftButton);
        }
    }

private:
    FakeManagerProcess m_manager;
    std::unique_ptr<MainWindow> m_main;
    CScrnCtrlWidget* m_page = nullptr;
};

} // namespace bench
