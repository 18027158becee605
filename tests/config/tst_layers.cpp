// Layers only point down: every #include "..." in src/ and include/ names a
// file of the same layer or a lower one, and the non-widget library includes
// no Qt Widgets header. The layers are listed once, here, from the bottom up;
// doc/extending.md explains them.
//
// A layer is a rank and a set of folders (or single files). Files may include
// files of a lower rank, and files of the same rank only within their own
// group: two pages share the page rank but not each other's widgets.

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
    // The non-widget library: one group, its folders use each other freely.
    {1, "core", "src/core"},
    {1, "core", "src/idgen"},
    {1, "core", "src/logger"},
    {1, "core", "src/protocol"},
    {1, "core", "src/net"},
    {1, "core", "src/net/parse"},
    {1, "core", "src/sender"},
    {1, "core", "src/observer"},
    {1, "core", "src/job"},
    {1, "core", "src/player"},
    {1, "core", "src/shutdown"},
    // The widget kit: the lowest widgets, then the shared dialogs and widgets.
    {2, "ui", "src/ui"},
    {3, "kit", "src/dialog/customUI"},
    {3, "kit", "src/dialog/systemsetting/ui"},
    {3, "kit", "src/dialog/systemsetting/ui/ColorDialog"},
    {3, "kit", "src/dialog/cglwidgetbase.h"},
    {3, "kit", "src/dialog/cglwidgetbase.cpp"},
    {3, "kit", "src/dialog/cglsurface.h"},
    {3, "kit", "src/dialog/cglsurface.cpp"},
    {3, "kit", "src/dialog/cdrawroad.h"},
    {3, "kit", "src/dialog/cdrawroad.cpp"},
    // Widgets shared by the settings pages.
    {4, "settings-common", "src/dialog/systemsetting/common"},
    // Pages: one group each, never including another's files.
    {5, "wall", "src/dialog/scrn"},
    {5, "wall", "src/dialog/scrn/scrndialog"},
    {5, "wall", "src/dialog/signalList"},
    {5, "matrix", "src/dialog/matrixmanage"},
    {5, "central-control", "src/dialog/environmentalCtrl"},
    {5, "central-control", "src/dialog/environmentalCtrl/IpcCtrl"},
    {5, "input-groups", "src/dialog/systemsetting/inputgroup"},
    {5, "cameras", "src/dialog/systemsetting/ipcmanege"},
    {5, "users", "src/dialog/systemsetting/rightmanage"},
    {5, "screen-groups", "src/dialog/systemsetting/scrnmanage"},
    {5, "seats", "src/dialog/systemsetting/seatmanage"},
    // The shell: login, main window, title bar, settings shell, page registry.
    {6, "shell", "src/dialog"},
    {6, "shell", "src/dialog/systemsetting"},
    {7, "main", "src/main"},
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
    void includesPointDown();
    void nonWidgetLibraryHasNoWidgets();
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
            const bool down = to->rank < from->rank
                || (to->rank == from->rank && qstrcmp(to->group, from->group) == 0);
            if (!down) {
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
        if (!unit || unit->rank > 1)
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

QTEST_GUILESS_MAIN(tst_layers)
#include "tst_layers.moc"
