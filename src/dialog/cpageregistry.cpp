/*
 * Turns a slot number into a finished CShellPage by trying three sources in order: a registered
 * factory, the built-in factory of the slot, and an empty placeholder. Each built-in factory
 * creates the real page on the given parent and wraps it with lambdas that translate the shell's
 * general calls into that page's own methods. Registered factories and the extended-settings
 * switch are process-wide state, read at the moment a page is created. Changing either therefore
 * affects later pages and leaves existing ones as they are.
 */
#include "cpageregistry.h"

#include <QWidget>

#include <array>

#include "cshellpage.h"
#include "dialog/systemsetting/inputgroup/caudiovideobindwidget.h"
#include "dialog/systemsetting/inputgroup/ckvmsigsrcbindwidget.h"
#include "dialog/systemsetting/inputgroup/csignalsrcgroupwidget.h"
#include "dialog/systemsetting/ipcmanege/cipcsignalsrcwidget.h"
#include "dialog/environmentalCtrl/environmentalctrlwidget.h"
#include "dialog/systemsetting/rightmanage/rightmanagewidget.h"
#include "dialog/systemsetting/scrnmanage/csplicesettingswidget.h"
#include "dialog/systemsetting/seatmanage/cseatsettingswidget.h"
#include "scrn/cscrnctrlwidget.h"
#include "dialog/matrixmanage/cmatrixmanagewidget.h"

namespace {

// A local static, so the table is built on first use and does not depend on the initialisation
// order of other files. Its entries start as empty functions, which createPage() reads as "nothing
// registered".
std::array<CPageRegistry::Factory, e_pageSlotCount>& registeredFactories()
{
    static std::array<CPageRegistry::Factory, e_pageSlotCount> factories;
    return factories;
}

// Has to be set before the IP camera page is created, since its factory reads it just once.
bool g_extendedSettings = false;

} // namespace

// One case per slot. A page fills its own case with a factory that builds
// the page and binds its calls, for example:
//     case e_matrixPage:
//         return [](QWidget* parent) {
//             auto* page = new CMatrixManageWidget(parent);
//             return new CShellPage(page, {[page] { page->updateWidget(); page->getWidgetData(); },
//                                          [page](bool on) { page->setEnableCtl(on); },
//                                          {}, [page] { page->syncCmdReceive(); }, {}});
//         };
CPageRegistry::Factory CPageRegistry::builtInFactory(EPageSlot slot)
{
    // The calls in the braces are matched by position, so an unused one in the middle must stay as
    // {}; leaving it out would shift the following calls to the wrong place. The lambdas hold a
    // bare page pointer and must not be called once the page is destroyed.
    switch (slot) {
    case e_scrnCtrlPage:
        return [](QWidget* parent) {
            auto* page = new CScrnCtrlWidget(parent);
            auto* shellPage = new CShellPage(page, {[page] { page->updateWidget(); },
                                                    [page](bool on) { page->setEnableCtl(on); }, {}, {},
                                                    [page] { page->scrnSyncDlg(); }});
            shellPage->setReadAgain([page] { page->readShownAgain(); });
            shellPage->setReadPushed([page] { page->readShownWall(); });
            // The wall page needs the screen id as well as the request to find the name of an
            // item.
            shellPage->setNameOfItem([page](int requestCode, qint64 scrnID, const QJsonObject& asked) {
                return page->nameOfItem(requestCode, scrnID, asked);
            });
            // Forwards the page's request to the wrapper, so the shell can listen to the
            // CShellPage without knowing the concrete page type.
            QObject::connect(page, &CScrnCtrlWidget::sigGotoSpliceSet, shellPage, &CShellPage::sigGotoSpliceSet);
            return shellPage;
        };
    case e_matrixPage:
        return [](QWidget* parent) {
            auto* page = new CMatrixManageWidget(parent);
            auto* shellPage = new CShellPage(page, {[page] {
                                                        page->updateWidget();
                                                        page->getWidgetData();
                                                    },
                                                    [page](bool on) { page->setEnableCtl(on); }, {},
                                                    [page] { page->syncCmdReceive(); }, {}});
            // The second parameter is left unnamed because the matrix page finds the name from the
            // request code and the asked object alone; the signature still has to match the
            // wall's.
            shellPage->setNameOfItem([page](int requestCode, qint64, const QJsonObject& asked) {
                return page->nameOfItem(requestCode, asked);
            });
            return shellPage;
        };
    // Binds no enable call, but is the one built-in page here that takes part in a change of
    // module rights.
    case e_envCtrlPage:
        return [](QWidget* parent) {
            auto* page = new EnvironmentalCtrlWidget(parent);
            return new CShellPage(page, {[page] { page->UpdateWidget(); }, {},
                                         [page] { page->SetModuleRights(); }, {}, {}});
        };
    case e_signalGroupPage:
        return [](QWidget* parent) {
            auto* page = new CSignalSrcGroupWidget(parent);
            return new CShellPage(page, {[page] {
                                             page->updateWidget();
                                             page->getWidgetData();
                                         },
                                         [page](bool on) { page->setEnableCtl(on); }, {}, {}, {}});
        };
    case e_ipcPage:
        return [](QWidget* parent) {
            auto* page = new CIpcSignalSrcWidget(parent);
            // Import and export are shown only with the extended settings; this is decided when
            // the page is built.
            page->setImportExportVisible(isExtendedSettings());
            return new CShellPage(page, {[page] {
                                             page->updateWidget();
                                             page->getWidgetData();
                                         },
                                         [page](bool on) { page->setEnableCtl(on); }, {}, {}, {}});
        };
    // One call loads both layout and nodes, so the first binding needs no second step as in the
    // group and camera pages.
    case e_splicePage:
        return [](QWidget* parent) {
            auto* page = new CSpliceSettingsWidget(parent);
            return new CShellPage(page, {[page] { page->getSpliceLayoutAndNode(); },
                                         [page](bool on) { page->setEnableCtl(on); }, {},
                                         [page] { page->syncCmdReceive(); }, {}});
        };
    case e_seatPage:
        return [](QWidget* parent) {
            auto* page = new CSeatSettingsWidget(parent);
            return new CShellPage(page, {[page] { page->getSeatAndNode(); },
                                         [page](bool on) { page->setEnableCtl(on); }, {},
                                         [page] { page->syncCmdReceive(); }, {}});
        };
    case e_rightManagePage:
        return [](QWidget* parent) {
            auto* page = new RightManageWidget(parent);
            // The page listens to the user sync itself.
            return new CShellPage(page, {[page] { page->GetWidgetData(); },
                                         [page](bool on) { page->SetEnableCtl(on); }, {}, {}, {}});
        };
    case e_kvmBindPage:
        return [](QWidget* parent) {
            auto* page = new CKvmSigSrcBindWidget(parent);
            return new CShellPage(page, {[page] { page->getWidgetData(); },
                                         [page](bool on) { page->setEnableCtl(on); }, {},
                                         [page] { page->syncCmdReceive(); }, {}});
        };
    case e_avBindPage:
        return [](QWidget* parent) {
            // The page listens to the audio/video sync itself.
            auto* page = new CAudioVideoBindWidget(parent);
            return new CShellPage(page, {[page] { page->getWidgetData(); },
                                         [page](bool on) { page->setEnableCtl(on); }, {}, {}, {}});
        };
    // Not a page but the number of slots; the case is listed so that the switch names every
    // enumerator and needs no default branch. It ends in the empty factory below.
    case e_pageSlotCount:
        break;
    }
    return {};
}

CShellPage* CPageRegistry::createPage(EPageSlot slot, QWidget* parent)
{
    // Guards the array index. The valid slots are 0 to 9, so both -1 and e_pageSlotCount, which is
    // 10, give the placeholder.
    if (slot < 0 || slot >= e_pageSlotCount) {
        return createEmptyPage(parent);
    }
    // Taken as a copy, so the function being run stays alive even if the table is changed during
    // the call.
    Factory factory = registeredFactories()[slot];
    if (!factory) {
        factory = builtInFactory(slot);
    }
    CShellPage* page = factory ? factory(parent) : nullptr;
    // A factory may itself return null; the placeholder then keeps the promise that callers get a
    // page.
    return page ? page : createEmptyPage(parent);
}

void CPageRegistry::registerPage(EPageSlot slot, Factory factory)
{
    if (slot >= 0 && slot < e_pageSlotCount) {
        // Replaces any earlier factory of the slot. Storing an empty one makes createPage() fall
        // back to the built-in factory; a slot out of range is ignored.
        registeredFactories()[slot] = std::move(factory);
    }
}

void CPageRegistry::clearRegisteredPages()
{
    registeredFactories().fill(Factory());
}

CShellPage* CPageRegistry::createEmptyPage(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    // No calls are bound at all, which is how a slot without a page still gives the shell an
    // object to work with.
    return new CShellPage(widget, {});
}

void CPageRegistry::setExtendedSettings(bool on)
{
    g_extendedSettings = on;
}

bool CPageRegistry::isExtendedSettings()
{
    return g_extendedSettings;
}
