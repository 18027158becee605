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
#include <QTemporaryDir>

#include <algorithm>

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

// The sources of src/ and include/ under a source root, from that root.
QStringList sourcesUnder(const QString& rootPath)
{
    QStringList files;
    const QDir root(rootPath);
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("include")}) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << root.relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

QStringList ourSources()
{
    return sourcesUnder(sourceRoot());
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

// ---- The build lists, read the way CMake reads them: a file named only in a
// comment, or only in a list that the top CMakeLists.txt never reaches, is
// not built.

// One command of a CMake file: its name in lower case and its arguments,
// comments left out (quoted and unquoted alike; nested parentheses dropped).
struct CMakeCommand
{
    QString name;
    QStringList args;
};

// The index past a comment that starts at text[i] ('#'): a bracket comment
// (#[[ ... ]] or #[=[ ... ]=]) runs to its closing bracket, any other to the
// end of its line.
int pastComment(const QString& text, int i)
{
    int equals = 0;
    while (i + 2 + equals < text.size() && text.at(i + 2 + equals) == QLatin1Char('='))
        ++equals;
    if (text.midRef(i + 1, 1) == QLatin1String("[") && text.midRef(i + 2 + equals, 1) == QLatin1String("[")) {
        const QString close = QLatin1Char(']') + QString(equals, QLatin1Char('=')) + QLatin1Char(']');
        const int end = text.indexOf(close, i + 3 + equals);
        return end < 0 ? text.size() : end + close.size();
    }
    const int end = text.indexOf(QLatin1Char('\n'), i);
    return end < 0 ? text.size() : end;
}

QList<CMakeCommand> cmakeCommands(const QString& text)
{
    QList<CMakeCommand> commands;
    const int size = text.size();
    const auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    int i = 0;
    while (i < size) {
        if (text.at(i) == QLatin1Char('#')) {
            i = pastComment(text, i);
            continue;
        }
        if (!isNameChar(text.at(i))) {
            ++i;
            continue;
        }
        const int nameStart = i;
        while (i < size && isNameChar(text.at(i)))
            ++i;
        CMakeCommand command{text.mid(nameStart, i - nameStart).toLower(), {}};
        while (i < size && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
            ++i;
        if (i >= size || text.at(i) != QLatin1Char('('))
            continue;
        ++i;
        int depth = 1;
        QString arg;
        bool inArg = false;
        const auto endArg = [&] {
            if (inArg)
                command.args << arg;
            arg.clear();
            inArg = false;
        };
        while (i < size && depth > 0) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('#')) {
                endArg();
                i = pastComment(text, i);
            } else if (c == QLatin1Char('"')) {
                endArg();
                for (++i; i < size && text.at(i) != QLatin1Char('"'); ++i) {
                    if (text.at(i) == QLatin1Char('\\') && i + 1 < size)
                        ++i;
                    arg += text.at(i);
                }
                ++i;
                inArg = true;
                endArg();
            } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c.isSpace()) {
                endArg();
                depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
                ++i;
            } else {
                arg += c;
                inArg = true;
                ++i;
            }
        }
        commands << command;
    }
    return commands;
}

// The arguments of a command that name the files it builds or lists: the
// entries of a list variable (set, list APPEND/PREPEND) and the sources of
// target_sources, add_library, add_executable and korvane_add_test.
QStringList fileEntries(const CMakeCommand& command)
{
    int first = -1;
    if (command.name == QLatin1String("korvane_add_test"))
        first = 0;
    else if (command.name == QLatin1String("set") || command.name == QLatin1String("target_sources")
             || command.name == QLatin1String("add_library") || command.name == QLatin1String("add_executable"))
        first = 1;
    else if (command.name == QLatin1String("list")
             && (command.args.value(0) == QLatin1String("APPEND") || command.args.value(0) == QLatin1String("PREPEND")))
        first = 2;
    QStringList files;
    if (first < 0)
        return files;
    for (const QString& arg : command.args.mid(first)) {
        if (!arg.contains(QLatin1String("${"))
            && (arg.endsWith(QLatin1String(".cpp")) || arg.endsWith(QLatin1String(".h"))))
            files << arg;
    }
    return files;
}

// A foreach loop around the commands being read: its variable and items.
struct CMakeLoop
{
    QString variable;
    QStringList items;
};

// An argument with the variables of the loops around it replaced, once per
// item; nothing when another variable is left.
QStringList expanded(const QString& arg, const QList<CMakeLoop>& loops)
{
    QStringList values{arg};
    for (const CMakeLoop& loop : loops) {
        const QString variable = QStringLiteral("${%1}").arg(loop.variable);
        QStringList next;
        for (const QString& value : values) {
            if (!value.contains(variable)) {
                next << value;
                continue;
            }
            for (const QString& item : loop.items)
                next << QString(value).replace(variable, item);
        }
        values = next;
    }
    values.erase(std::remove_if(values.begin(), values.end(),
                                [](const QString& value) { return value.contains(QLatin1String("${")); }),
                 values.end());
    return values;
}

// What the build lists hold, from the source root: the files they name and
// the list files read.
struct BuildLists
{
    QSet<QString> files;
    QSet<QString> lists;
};

// Reads a list file (from the source root) and what it reaches through
// include() and add_subdirectory(). Entries are relative to the list's own
// folder (the sources.cmake files prepend CMAKE_CURRENT_LIST_DIR), includes
// to the folder of the CMakeLists.txt being read.
void readBuildList(const QDir& root, const QString& list, const QString& sourceFolder, BuildLists& into)
{
    if (into.lists.contains(list))
        return;
    QFile file(root.filePath(list));
    if (!file.open(QIODevice::ReadOnly))
        return; // include(CTest) and the like: a module, not one of ours
    into.lists.insert(list);
    const QString listFolder = QFileInfo(list).path();
    const auto under = [](const QString& folder, const QString& path) {
        return QDir::cleanPath(folder + QLatin1Char('/') + path);
    };
    QList<CMakeLoop> loops;
    for (const CMakeCommand& command : cmakeCommands(QString::fromUtf8(file.readAll()))) {
        if (command.name == QLatin1String("foreach") && !command.args.isEmpty()) {
            QStringList items = command.args.mid(1);
            if (items.value(0) == QLatin1String("IN") && items.value(1) == QLatin1String("ITEMS"))
                items = items.mid(2);
            loops.append({command.args.first(), items});
        } else if (command.name == QLatin1String("endforeach")) {
            if (!loops.isEmpty())
                loops.removeLast();
        } else if (command.name == QLatin1String("include") && !command.args.isEmpty()) {
            for (const QString& path : expanded(command.args.first(), loops))
                readBuildList(root, under(sourceFolder, path), sourceFolder, into);
        } else if (command.name == QLatin1String("add_subdirectory") && !command.args.isEmpty()) {
            for (const QString& path : expanded(command.args.first(), loops)) {
                const QString folder = under(sourceFolder, path);
                readBuildList(root, folder + QStringLiteral("/CMakeLists.txt"), folder, into);
            }
        } else {
            for (const QString& entry : fileEntries(command))
                into.files.insert(under(listFolder, entry));
        }
    }
}

// What a source tree's build leaves out, from its root.
struct BuildGaps
{
    QStringList unlisted;  // sources and tests that no list reached from the top names
    QStringList unreached; // sources.cmake files the top CMakeLists.txt never includes
};

BuildGaps buildGaps(const QString& rootPath)
{
    const QDir root(rootPath);
    BuildLists lists;
    readBuildList(root, QStringLiteral("CMakeLists.txt"), QStringLiteral("."), lists);
    QStringList files = sourcesUnder(rootPath);
    QDirIterator tests(root.filePath(QStringLiteral("tests")), {QStringLiteral("tst_*.cpp"), QStringLiteral("tst_*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (tests.hasNext())
        files << root.relativeFilePath(tests.next());
    BuildGaps gaps;
    for (const QString& file : files) {
        if (!lists.files.contains(file))
            gaps.unlisted << file;
    }
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("include"), QStringLiteral("tests")}) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("sources.cmake")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString list = root.relativeFilePath(it.next());
            if (!lists.lists.contains(list))
                gaps.unreached << list;
        }
    }
    gaps.unlisted.sort();
    gaps.unreached.sort();
    return gaps;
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
    void buildListsRead_data();
    void buildListsRead();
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
// not be built, and so would every file of a sources.cmake that the top
// CMakeLists.txt does not include.
void tst_layers::everyFileIsInTheBuild()
{
    QVERIFY(ourSources().size() > 100);
    const BuildGaps gaps = buildGaps(sourceRoot());
    QVERIFY2(gaps.unreached.isEmpty(), qPrintable(QStringLiteral("lists the top CMakeLists.txt does not include: ")
                                                  + gaps.unreached.join(QStringLiteral(", "))));
    QVERIFY2(gaps.unlisted.isEmpty(), qPrintable(QStringLiteral("files no build list names (add each to its "
                                                                "folder's sources.cmake or its test's line): ")
                                                 + gaps.unlisted.join(QStringLiteral(", "))));
}

// The reading of the lists on a small tree: src/a (one.cpp, two.h) and
// src/b (three.cpp, its list complete) under a top CMakeLists.txt, and one
// test added by tests/CMakeLists.txt.
void tst_layers::buildListsRead_data()
{
    QTest::addColumn<QString>("topLists");
    QTest::addColumn<QString>("listsOfA");
    QTest::addColumn<QStringList>("unlisted");
    QTest::addColumn<QStringList>("unreached");
    const QString top = QStringLiteral("add_library(lib STATIC)\n"
                                       "# Lower layers first.\n"
                                       "foreach(_folder src/a src/b)\n"
                                       "    include(${_folder}/sources.cmake)\n"
                                       "endforeach()\n"
                                       "add_subdirectory(tests)\n");
    const auto listsOfA = [](const char* entries) {
        return QStringLiteral("# The files of this folder.\nset(_files\n%1)\n"
                              "list(TRANSFORM _files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)\n"
                              "target_sources(lib PRIVATE ${_files})\n")
            .arg(QString::fromLatin1(entries));
    };
    const QStringList none;
    const QStringList two{QStringLiteral("src/a/two.h")};
    QTest::newRow("every file listed") << top << listsOfA("    one.cpp\n    two.h") << none << none;
    QTest::newRow("entry commented out") << top << listsOfA("    one.cpp\n    # two.h\n") << two << none;
    QTest::newRow("named in a comment after an entry")
        << top << listsOfA("    one.cpp # declared in two.h\n") << two << none;
    QTest::newRow("named in a comment above the list")
        << top << QStringLiteral("# two.h is generated\n") + listsOfA("    one.cpp") << two << none;
    QTest::newRow("entry in a bracket comment") << top << listsOfA("    one.cpp\n#[[\n    two.h\n]]\n") << two << none;
    QTest::newRow("named by a command that builds nothing")
        << top + QStringLiteral("set_source_files_properties(src/a/two.h PROPERTIES HEADER_FILE_ONLY ON)\n")
        << listsOfA("    one.cpp") << two << none;
    QTest::newRow("listed by the top list")
        << top + QStringLiteral("target_sources(lib PRIVATE src/a/two.h)\n") << listsOfA("    one.cpp") << none << none;
    QTest::newRow("list left out of the loop")
        << QString(top).replace(QStringLiteral(" src/b)"), QStringLiteral(")")) << listsOfA("    one.cpp\n    two.h")
        << QStringList{QStringLiteral("src/b/three.cpp")} << QStringList{QStringLiteral("src/b/sources.cmake")};
    QTest::newRow("lists included one by one")
        << QStringLiteral("include(src/a/sources.cmake)\ninclude(src/b/sources.cmake)\nadd_subdirectory(tests)\n")
        << listsOfA("    one.cpp\n    two.h") << none << none;
    QTest::newRow("include commented out")
        << QStringLiteral("include(src/a/sources.cmake)\n# include(src/b/sources.cmake)\nadd_subdirectory(tests)\n")
        << listsOfA("    one.cpp\n    two.h") << QStringList{QStringLiteral("src/b/three.cpp")}
        << QStringList{QStringLiteral("src/b/sources.cmake")};
    QTest::newRow("tests folder not added")
        << QString(top).remove(QStringLiteral("add_subdirectory(tests)\n")) << listsOfA("    one.cpp\n    two.h")
        << QStringList{QStringLiteral("tests/x/tst_x.cpp")} << none;
}

void tst_layers::buildListsRead()
{
    QFETCH(QString, topLists);
    QFETCH(QString, listsOfA);
    QFETCH(QStringList, unlisted);
    QFETCH(QStringList, unreached);
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    const QList<QPair<QString, QString>> files{
        {QStringLiteral("CMakeLists.txt"), topLists},
        {QStringLiteral("src/a/sources.cmake"), listsOfA},
        {QStringLiteral("src/a/one.cpp"), QString()},
        {QStringLiteral("src/a/two.h"), QString()},
        {QStringLiteral("src/b/sources.cmake"),
         QStringLiteral("set(_files three.cpp)\n"
                        "list(TRANSFORM _files PREPEND ${CMAKE_CURRENT_LIST_DIR}/)\n"
                        "target_sources(lib PRIVATE ${_files})\n")},
        {QStringLiteral("src/b/three.cpp"), QString()},
        {QStringLiteral("tests/CMakeLists.txt"), QStringLiteral("korvane_add_test(x/tst_x.cpp)\n")},
        {QStringLiteral("tests/x/tst_x.cpp"), QString()},
    };
    for (const auto& file : files) {
        const QString path = tree.filePath(file.first);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.write(file.second.toUtf8()) == file.second.toUtf8().size());
    }
    const BuildGaps gaps = buildGaps(tree.path());
    QCOMPARE(gaps.unlisted, unlisted);
    QCOMPARE(gaps.unreached, unreached);
}

QTEST_GUILESS_MAIN(tst_layers)
#include "tst_layers.moc"
