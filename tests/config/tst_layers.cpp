// Layers only point down: every #include "..." in src/ and include/ names a
// file of the same layer or a lower one, and the non-widget library includes
// no Qt Widgets header. The layers are listed once, here, from the bottom up;
// doc/extending.md explains them.
//
// A layer is a rank and a set of folders (or single files). Files may include
// files of a lower rank, and files of the same rank only within their own
// group: two pages share the page rank but not each other's widgets. The
// non-widget library is ranked inside too, so that a parser cannot reach an
// observer, nor the link the sender. The few includes the design asks for
// against that order are listed in kAllowed with their reason.

#include <QtTest>

#include <QDirIterator>
#include <QLibraryInfo>
#include <QRegularExpression>

namespace {

struct Unit
{
    int rank;
    const char* group;
    const char* path; // a folder (its files, not its subfolders) or one file, from the source root
};

// From the bottom up. A file belongs to the longest path that contains it.
const Unit kUnits[] = {
    {0, "records", "include"},
    // ---- The non-widget library (korvane_core), ranks 1 to 11.
    // Logger, id generator, frame writer.
    {1, "foundation", "src/logger"},
    {1, "foundation", "src/idgen"},
    {1, "foundation", "src/protocol"},
    // The name order the stores sort by while they are refilled: below them,
    // so that a sort never reaches the configuration or a page.
    {1, "foundation", "src/core/cnameorder.h"},
    {1, "foundation", "src/core/cnameorder.cpp"},
    // The signal and camera stores and their helpers: the previews read the
    // stream addresses from them.
    {2, "stores", "src/core/csignalsource.h"},
    {2, "stores", "src/core/csignalsource.cpp"},
    {2, "stores", "src/core/cipcsignalsource.h"},
    {2, "stores", "src/core/cipcsignalsource.cpp"},
    {2, "stores", "src/core/signallookup.cpp"},
    {2, "stores", "src/core/snapshot.h"},
    {2, "stores", "src/core/listids.h"},
    {2, "stores", "src/core/listdiff.h"},
    {2, "stores", "src/core/urlredaction.h"},
    {2, "stores", "src/core/urlredaction.cpp"},
    // The preview pipeline.
    {3, "previews", "src/player"},
    // The rest of src/core: the configuration (its preview switch opens and
    // closes previews), page data, models, pictures.
    {4, "core", "src/core"},
    // The observer registry: what parsers hand their records to.
    {5, "observer-registry", "src/observer/iobserver.h"},
    {5, "observer-registry", "src/observer/cobservercontainer.h"},
    {5, "observer-registry", "src/observer/cobservercontainer.cpp"},
    // Reply parsers, then the link, whose dispatcher feeds them.
    {6, "parsers", "src/net/parse"},
    {7, "link", "src/net"},
    // Request front, body builders, pollers, the reply wait.
    {8, "sender", "src/sender"},
    {9, "observers", "src/observer"},
    {10, "jobs", "src/job"},
    // The process shutdown, above everything it stops.
    {11, "shutdown", "src/shutdown"},
    // ---- Widgets (korvane_widgets): the lowest widgets, then the kit.
    {20, "ui", "src/ui"},
    {21, "kit", "src/dialog/customUI"},
    {21, "kit", "src/dialog/systemsetting/ui"},
    {21, "kit", "src/dialog/systemsetting/ui/ColorDialog"},
    {21, "kit", "src/dialog/cglwidgetbase.h"},
    {21, "kit", "src/dialog/cglwidgetbase.cpp"},
    {21, "kit", "src/dialog/cglsurface.h"},
    {21, "kit", "src/dialog/cglsurface.cpp"},
    {21, "kit", "src/dialog/cdrawroad.h"},
    {21, "kit", "src/dialog/cdrawroad.cpp"},
    // Widgets shared by the settings pages.
    {22, "settings-common", "src/dialog/systemsetting/common"},
    // Pages: one group each, never including another's files.
    {23, "wall", "src/dialog/scrn"},
    {23, "wall", "src/dialog/scrn/scrndialog"},
    {23, "wall", "src/dialog/signalList"},
    {23, "matrix", "src/dialog/matrixmanage"},
    {23, "central-control", "src/dialog/environmentalCtrl"},
    {23, "central-control", "src/dialog/environmentalCtrl/IpcCtrl"},
    {23, "input-groups", "src/dialog/systemsetting/inputgroup"},
    {23, "cameras", "src/dialog/systemsetting/ipcmanege"},
    {23, "users", "src/dialog/systemsetting/rightmanage"},
    {23, "screen-groups", "src/dialog/systemsetting/scrnmanage"},
    {23, "seats", "src/dialog/systemsetting/seatmanage"},
    // The shell: login, main window, title bar, settings shell, page registry.
    {24, "shell", "src/dialog"},
    {24, "shell", "src/dialog/systemsetting"},
    {25, "main", "src/main"},
};

// The highest rank of the non-widget library.
constexpr int kLastCoreRank = 11;

// Includes against the order that the design asks for.
struct Allowed
{
    const char* from;
    const char* to;
};
const Allowed kAllowed[] = {
    // The two picture-dialog observers run the picture upload when the
    // manager asks for the picture (OSD picture and background picture).
    {"src/observer/cscrnosdsetwidgetobserver.cpp", "src/job/picsendjob.h"},
    {"src/observer/cscrnosdsetwidgetobserver.cpp", "src/job/picconverttodata.h"},
    {"src/observer/cscrnbgpicsetwidgetobserver.cpp", "src/job/picsendjob.h"},
};

QString sourceRoot()
{
    return QStringLiteral(KORVANE_SOURCE_DIR);
}

// The unit of a file given relative to the source root, or null.
const Unit* unitOf(const QString& relativePath)
{
    const Unit* best = nullptr;
    int bestLength = -1;
    const QString folder = relativePath.section(QLatin1Char('/'), 0, -2);
    for (const Unit& unit : kUnits) {
        const QString path = QString::fromLatin1(unit.path);
        if ((path == relativePath || path == folder) && path.size() > bestLength) {
            best = &unit;
            bestLength = path.size();
        }
    }
    return best;
}

// Where an include names a file of ours, from the source root: beside the
// including file, then under src/, then under include/. Empty for others.
QString resolve(const QString& includingFile, const QString& name)
{
    const QDir root(sourceRoot());
    const QString beside = QFileInfo(includingFile).path() + QLatin1Char('/') + name;
    for (const QString& candidate : {beside, QStringLiteral("src/") + name, QStringLiteral("include/") + name}) {
        const QString clean = QDir::cleanPath(candidate);
        if (QFileInfo(root.filePath(clean)).isFile())
            return clean;
    }
    return QString();
}

// Whether a file of unit `from` may include one of unit `to`.
bool pointsDown(const Unit* from, const Unit* to)
{
    return to->rank < from->rank || (to->rank == from->rank && qstrcmp(to->group, from->group) == 0);
}

bool allowed(const QString& from, const QString& to)
{
    for (const Allowed& a : kAllowed) {
        if (from == QLatin1String(a.from) && to == QLatin1String(a.to))
            return true;
    }
    return false;
}

// The rule for two files given from the source root.
bool mayInclude(const QString& from, const QString& to)
{
    const Unit* fromUnit = unitOf(from);
    const Unit* toUnit = unitOf(to);
    return fromUnit && toUnit && (pointsDown(fromUnit, toUnit) || allowed(from, to));
}

struct Include
{
    QString file;
    int line;
    QString name;
    bool angled;
};

QList<Include> includesOf(const QString& relativePath)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    QList<Include> found;
    QFile file(QDir(sourceRoot()).filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return found;
    int line = 0;
    while (!file.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(file.readLine());
        const QRegularExpressionMatch match = pattern.match(text);
        if (match.hasMatch())
            found.append({relativePath, line, match.captured(2), match.captured(1) == QLatin1String("<")});
    }
    return found;
}

QStringList ourSources()
{
    QStringList files;
    const QDir root(sourceRoot());
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("include")}) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << root.relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

// The headers of the Qt Widgets module, as they are included (<QWidget>,
// <QtWidgets/QLabel>, <qwidget.h>).
QSet<QString> widgetHeaders()
{
    QSet<QString> names;
    const QDir dir(QLibraryInfo::location(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        names.insert(name);
        names.insert(QStringLiteral("QtWidgets/") + name);
    }
    names.insert(QStringLiteral("QtWidgets"));
    return names;
}

} // namespace

class tst_layers : public QObject
{
    Q_OBJECT
private slots:
    void everyFileHasALayer();
    void order_data();
    void order();
    void allowedIncludesExist();
    void includesPointDown();
    void nonWidgetLibraryHasNoWidgets();
    void everyFileIsInTheBuild();
};

void tst_layers::everyFileHasALayer()
{
    const QStringList files = ourSources();
    QVERIFY(files.size() > 100);
    QStringList without;
    for (const QString& file : files) {
        if (!unitOf(file))
            without << file;
    }
    QVERIFY2(without.isEmpty(), qPrintable(QStringLiteral("files in no layer (add their folder to kUnits): ")
                                           + without.join(QStringLiteral(", "))));
}

// The order the guide gives, as cases: each row one include and whether the
// table allows it.
void tst_layers::order_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("allowedInclude");
    const auto row = [](const char* name, const char* from, const char* to, bool ok) {
        QTest::newRow(name) << QString::fromLatin1(from) << QString::fromLatin1(to) << ok;
    };
    row("parser -> registry", "src/net/parse/cparsebase.cpp", "src/observer/cobservercontainer.h", true);
    row("parser -> observer", "src/net/parse/cparsebase.cpp", "src/observer/cscrnwidgetobserver.h", false);
    row("parser -> sender", "src/net/parse/cscrnctrlparse.cpp", "src/sender/csender.h", false);
    row("link -> parser", "src/net/cdataanswer.cpp", "src/net/parse/cscrnctrlparse.h", true);
    row("parser -> link", "src/net/parse/cparsebase.cpp", "src/net/ctcpclient.h", false);
    row("sender -> link", "src/sender/csender.cpp", "src/net/ctcpclient.h", true);
    row("previews -> sender", "src/player/cframe.cpp", "src/sender/csender.h", false);
    row("sender -> registry", "src/sender/cautosync.cpp", "src/observer/cobservercontainer.h", true);
    row("sender -> observer", "src/sender/cautosync.cpp", "src/observer/cscrnwidgetobserver.h", false);
    row("sender -> job", "src/sender/csender.cpp", "src/job/cjobbase.h", false);
    row("configuration -> previews", "src/core/cconfig.cpp", "src/player/playutils.h", true);
    row("signal store -> configuration", "src/core/csignalsource.cpp", "src/core/cconfig.h", false);
    row("signal store -> name order", "src/core/csignalsource.cpp", "src/core/cnameorder.h", true);
    row("camera store -> name order", "src/core/cipcsignalsource.cpp", "src/core/cnameorder.h", true);
    row("name order -> configuration", "src/core/cnameorder.cpp", "src/core/cconfig.h", false);
    row("name order -> signal store", "src/core/cnameorder.cpp", "src/core/csignalsource.h", false);
    row("previews -> signal store", "src/player/cframe.cpp", "src/core/csignalsource.h", true);
    row("previews -> configuration", "src/player/cframe.cpp", "src/core/cconfig.h", false);
    row("observer -> previews", "src/observer/previewcheck.cpp", "src/player/playutils.h", true);
    row("picture observer -> upload job", "src/observer/cscrnbgpicsetwidgetobserver.cpp", "src/job/picsendjob.h",
        true);
    row("other observer -> job", "src/observer/cscrnwidgetobserver.cpp", "src/job/cscrnwidgetjob.h", false);
    row("job -> sender", "src/job/cscrnwidgetjob.cpp", "src/sender/csender.h", true);
    row("observer -> record table", "src/observer/cscrnwidgetobserver.cpp", "src/net/parse/replyrecord.h", true);
    row("link -> sender", "src/net/ctcpclient.cpp", "src/sender/csender.h", false);
    row("shutdown -> previews", "src/shutdown/cshutdown.cpp", "src/player/cframe.h", true);
    row("job -> widgets", "src/job/cscrnwidgetjob.cpp", "src/ui/ctabbutton.h", false);
    row("page -> other page", "src/dialog/matrixmanage/cmatrixmanagewidget.cpp",
        "src/dialog/scrn/cscrnctrlwidget.h", false);
}

void tst_layers::order()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, allowedInclude);
    QVERIFY2(unitOf(from) && unitOf(to), "a file of the case is in no layer");
    QCOMPARE(mayInclude(from, to), allowedInclude);
}

// An allowance for an include that is gone is removed with it.
void tst_layers::allowedIncludesExist()
{
    for (const Allowed& a : kAllowed) {
        bool found = false;
        for (const Include& include : includesOf(QString::fromLatin1(a.from)))
            found = found || resolve(QString::fromLatin1(a.from), include.name) == QLatin1String(a.to);
        QVERIFY2(found, a.from);
    }
}

void tst_layers::includesPointDown()
{
    QStringList upward;
    int checked = 0;
    for (const QString& file : ourSources()) {
        const Unit* from = unitOf(file);
        if (!from)
            continue;
        for (const Include& include : includesOf(file)) {
            if (include.angled)
                continue;
            const QString target = resolve(file, include.name);
            const Unit* to = target.isEmpty() ? nullptr : unitOf(target);
            if (!to)
                continue;
            ++checked;
            if (!pointsDown(from, to) && !allowed(file, target)) {
                upward << QStringLiteral("%1:%2 (%3) includes %4 (%5)")
                              .arg(file)
                              .arg(include.line)
                              .arg(QString::fromLatin1(from->group), target, QString::fromLatin1(to->group));
            }
        }
    }
    QVERIFY(checked > 500);
    // One line each: a failure message of QtTest is cut after a few hundred characters.
    for (const QString& line : upward)
        qWarning("points up or sideways: %s", qPrintable(line));
    QVERIFY2(upward.isEmpty(), "includes point up or sideways (listed above)");
}

void tst_layers::nonWidgetLibraryHasNoWidgets()
{
    const QSet<QString> widgets = widgetHeaders();
    QVERIFY2(widgets.contains(QStringLiteral("QWidget")), "Qt Widgets headers not found");
    QStringList found;
    for (const QString& file : ourSources()) {
        const Unit* unit = unitOf(file);
        if (!unit || unit->rank > kLastCoreRank)
            continue;
        for (const Include& include : includesOf(file)) {
            if (include.angled && widgets.contains(include.name))
                found << QStringLiteral("%1:%2 includes <%3>").arg(file).arg(include.line).arg(include.name);
        }
    }
    for (const QString& line : found)
        qWarning("widgets in the non-widget library: %s", qPrintable(line));
    QVERIFY2(found.isEmpty(), "the non-widget library includes Qt Widgets (listed above)");
}

// The build lists its files by name (no globbing, so that a new file builds
// on the next incremental build): a file of src/, include/ or a test that no
// list (a folder's sources.cmake, tests/CMakeLists.txt) names would silently
// not be built.
void tst_layers::everyFileIsInTheBuild()
{
    const QDir root(sourceRoot());
    QStringList cmakeLists{root.filePath(QStringLiteral("CMakeLists.txt"))};
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("include"), QStringLiteral("tests")}) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("CMakeLists.txt"), QStringLiteral("sources.cmake")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            cmakeLists << it.next();
    }
    QSet<QString> listed;
    static const QRegularExpression name(QStringLiteral("([A-Za-z0-9_./]+\\.(?:cpp|h))\\b"));
    for (const QString& lists : cmakeLists) {
        QFile file(lists);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(lists));
        const QString text = QString::fromUtf8(file.readAll());
        const QDir here = QFileInfo(lists).dir();
        for (auto match = name.globalMatch(text); match.hasNext();)
            listed.insert(root.relativeFilePath(QDir::cleanPath(here.filePath(match.next().captured(1)))));
    }
    QStringList files = ourSources();
    QDirIterator tests(root.filePath(QStringLiteral("tests")), {QStringLiteral("tst_*.cpp"), QStringLiteral("tst_*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (tests.hasNext())
        files << root.relativeFilePath(tests.next());
    QStringList missing;
    for (const QString& file : files) {
        if (!listed.contains(file))
            missing << file;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("files no build list names (add each to its folder's sources.cmake or its test's line): ")
                                           + missing.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(tst_layers)
#include "tst_layers.moc"
