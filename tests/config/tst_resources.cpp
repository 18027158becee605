// The resources built into the program: every ":/..." path the sources name
// exists, the pictures match their manifest, and the style sheet, shaders,
// reading table and translations load.

#include <QtTest>

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

// Compares what is compiled into the test binary with the source tree, found through
// KORVANE_SOURCE_DIR, so it needs that tree at run time and, for two tests, an external tool as
// well. The tests keep no state in the class and can run in any order. Those that walk the
// resources get their list from allResources; the translation check puts both the extracted texts
// and a catalogue through messagesOf and compares the keys. Tests that loop over found items also
// count them, because a loop over nothing would pass.
class tst_resources : public QObject
{
    Q_OBJECT
private slots:
    void pathsInSourcesExist();
    void picturesMatchManifest();
    void picturesLoad();
    void fixedResources();
    void readingTable();
    void translationsLoad();
    void everyEnglishTextIsInTheCatalogue();
    void everySourceTextIsTranslated_data();
    void everySourceTextIsTranslated();
};

namespace {

// The messages of a translation source file: "context / source text" to
// whether its translation is usable (present, not empty, neither unfinished
// nor dropped).
QHash<QString, bool> messagesOf(const QString& path, QString* error)
{
    QHash<QString, bool> messages;
    QFile file(path);
    // On failure the caller gets an empty hash and a filled error. The error is never cleared
    // here, so it has to be empty on entry for the caller's check to mean anything.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QLatin1String(": ") + file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The context stays in force for the messages that follow until the next name element, and
        // the source until the next source element. The key therefore relies on the file giving
        // name, source and translation in that order.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be read first: readElementText moves the reader on to the end
            // tag, where the attributes are gone.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural messages hold their forms in child elements.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Text alone is not enough: a translation "Save" marked unfinished gives false, and so
            // does one of blanks only.
            const bool usable = !text.trimmed().isEmpty() && type != QLatin1String("unfinished")
                                && type != QLatin1String("obsolete") && type != QLatin1String("vanished");
            // Messages with the same context and source share one key, such as "Login / OK", and
            // the last one read decides its value.
            messages.insert(context + QLatin1String(" / ") + source, usable);
        }
    }
    // Malformed XML also ends the loop above, so the hash may hold only the messages before the
    // error.
    if (xml.hasError())
        *error = path + QLatin1String(": ") + xml.errorString();
    return messages;
}

} // namespace

static QStringList allResources()
{
    QStringList paths;
    // No filter is set, so folders are listed along with the files.
    QDirIterator it(QStringLiteral(":/"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        paths << it.next();
    }
    return paths;
}

void tst_resources::pathsInSourcesExist()
{
    const QStringList resources = allResources();
    // The quote must stand directly before the colon: ":/a/b.svg" in quotes is captured without
    // them, while a path in the middle of a longer literal is not seen.
    const QRegularExpression literal(QStringLiteral("\"(:/[^\"]*)\""));
    int checked = 0;
    for (const QString& folder : {QStringLiteral("/src"), QStringLiteral("/include")}) {
        QDirIterator it(QStringLiteral(KORVANE_SOURCE_DIR) + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = literal.globalMatch(text);
            while (matches.hasNext()) {
                const QString path = matches.next().captured(1);
                ++checked;
                if (QFileInfo::exists(path)) {
                    continue;
                }
                // A prefix the code completes, e.g. ".../add_" + "normal.svg".
                const bool prefix = std::any_of(resources.begin(), resources.end(),
                                                [&path](const QString& r) { return r.startsWith(path); });
                QVERIFY2(prefix, qPrintable(QString("%1 names %2, which is not in the resources")
                                                .arg(QFileInfo(file.fileName()).fileName(), path)));
            }
        }
    }
    QVERIFY(checked > 0);
}

void tst_resources::picturesMatchManifest()
{
    // The committed pictures are what tools/gen_icons.py draws from the manifest.
    const QByteArray python = qgetenv("KORVANE_PYTHON").isEmpty() ? QByteArray("python3") : qgetenv("KORVANE_PYTHON");
    // The generator draws into a temporary folder, so the committed pictures are only read.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString source = QStringLiteral(KORVANE_SOURCE_DIR);
    QProcess gen;
    // A Python that cannot be started fails the wait below too, so a missing interpreter is not
    // taken for a pass.
    gen.start(QString::fromLocal8Bit(python),
              {source + "/tools/gen_icons.py", source + "/tools/icons.txt", out.path()});
    // Drawing the large login backgrounds in pure Python takes about 25 s of
    // CPU, several minutes on a busy machine: only a hang reaches the ceiling.
    QVERIFY(gen.waitForFinished(30 * 60 * 1000));
    QCOMPARE(gen.exitCode(), 0);

    int compared = 0;
    // The walk goes from the drawn files to the committed ones, because res/ also holds files that
    // are not drawn, such as the translation sources.
    QDirIterator it(out.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString drawn = it.next();
        const QString relative = QDir(out.path()).relativeFilePath(drawn);
        QFile a(drawn);
        QFile b(source + "/res/" + relative);
        QVERIFY2(b.open(QIODevice::ReadOnly), qPrintable(relative + " is not committed; run tools/gen_icons.py"));
        QVERIFY(a.open(QIODevice::ReadOnly));
        // The comparison is byte for byte, so the generator has to write identical files on every
        // run, not just pictures that look alike.
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(relative + " differs from the manifest"));
        ++compared;
    }
    QVERIFY(compared > 100);
}

void tst_resources::picturesLoad()
{
    for (const QString& path : allResources()) {
        if (path.endsWith(".svg")) {
            QSvgRenderer svg(path);
            QVERIFY2(svg.isValid(), qPrintable(path));
            // A document can parse and still have a width or height of zero.
            QVERIFY2(!svg.defaultSize().isEmpty(), qPrintable(path));
        } else if (path.endsWith(".png")) {
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        }
    }
}

void tst_resources::fixedResources()
{
    for (const char* path : {":/res/res/stylesheet/stylesheet.qss", ":/shader/res/shader/gl.vert",
                             ":/shader/res/shader/gl.frag", ":/res/res/image/title/logo.png"}) {
        QFile file(QString::fromLatin1(path));
        QVERIFY2(file.open(QIODevice::ReadOnly), path);
        QVERIFY2(file.size() > 0, path);
    }
}

void tst_resources::readingTable()
{
    QFile file(":/res/pinyin/pinyin.txt");
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Skipping empty parts drops the piece after the final newline, which would fail the format
    // below.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 40000);
    // For "U+4E2D: zhōng,zhòng  # 中" group 1 is 4E2D, group 2 the last further reading with its
    // comma, and group 3 the character. Two spaces before the # are required.
    const QRegularExpression format(QStringLiteral("^U\\+([0-9A-F]{4,5}): [^ #,]+(,[^ #,]+)*  # (.+)$"));
    int common = 0;
    for (const QString& line : lines) {
        const auto m = format.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        const uint code = m.captured(1).toUInt(nullptr, 16);
        // Five-digit codes take two UTF-16 units, so the text is converted to whole code points
        // before the first is compared.
        QCOMPARE(m.captured(3).toUcs4().value(0), code);
        if (code >= 0x4E00 && code <= 0x9FA5) {
            ++common;
        }
    }
    // The range holds 0x9FA5 - 0x4E00 + 1 = 20902 codes, so about a hundred may be absent.
    QVERIFY2(common > 20800, qPrintable(QString::number(common)));
}

void tst_resources::translationsLoad()
{
    for (const char* name : {"chinese_cn.qm", "english_en.qm", "qt_en.qm", "qt_zh_CN.qm"}) {
        QTranslator translator;
        QVERIFY2(translator.load(QStringLiteral(":/res/res/systrans/") + QLatin1String(name)), name);
    }
    QTranslator qtChinese;
    QVERIFY(qtChinese.load(":/res/res/systrans/qt_zh_CN.qm"));
    QVERIFY(!qtChinese.isEmpty()); // Qt's own texts, not an empty catalogue
}

// Every context of the English source file (one name each) reaches the
// compiled catalogue with all its texts: a bad merge of the source file
// silently drops whole pages' translations otherwise.
void tst_resources::everyEnglishTextIsInTheCatalogue()
{
    QFile source(QStringLiteral(KORVANE_SOURCE_DIR "/res/systrans/english_en.ts"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/res/res/systrans/english_en.qm")));
    QXmlStreamReader xml(&source);
    QString context;
    QString text;
    int names = 0;
    int checked = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("context")) {
            names = 0;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
            // Two contexts run together by a merge show up here: the second name comes without a
            // new context element, so the count reaches 2.
            QVERIFY2(++names == 1, qPrintable(QStringLiteral("context with two names: ") + context));
        } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            text = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            // Unlike in messagesOf, child elements such as plural forms are an XML error here and
            // fail the test.
            const QString wanted = xml.readElementText();
            // A failed lookup returns an empty string, which would equal an empty translation and
            // prove nothing.
            if (wanted.isEmpty())
                continue;
            QVERIFY2(english.translate(context.toUtf8().constData(), text.toUtf8().constData()) == wanted,
                     qPrintable(context + QLatin1String(": ") + text));
            ++checked;
        }
    }
    QVERIFY(!xml.hasError());
    QVERIFY2(checked > 500, qPrintable(QString::number(checked)));
}

void tst_resources::everySourceTextIsTranslated_data()
{
    // QtTest runs everySourceTextIsTranslated once for each row; the column name must match the
    // one in its QFETCH.
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("English") << QStringLiteral("english_en.ts");
    QTest::newRow("Chinese") << QStringLiteral("chinese_cn.ts");
}

// Every text the sources hand to the translator (tr, QT_TR_NOOP and the
// like, as the translation tool finds them) has a translation in both
// catalogues: a new text without one would show in the source language
// whatever the operator chose, and no other test would notice.
void tst_resources::everySourceTextIsTranslated()
{
    QFETCH(QString, catalogue);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file does not exist yet, so the tool has no older entries to merge and writes only the
    // texts now in the sources.
    const QString extracted = dir.filePath(QStringLiteral("sources.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(KORVANE_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral(KORVANE_SOURCE_DIR "/src"), QStringLiteral(KORVANE_SOURCE_DIR "/include"),
                   QStringLiteral("-ts"), extracted});
    QVERIFY2(lupdate.waitForFinished(600000), "the translation tool did not finish");
    // The exit code means something only after a normal exit, so both are checked. The merged
    // channels put the tool's error output into the message.
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAll().constData());

    QString error;
    // Freshly extracted texts are all unfinished, so the values here are false; only the keys are
    // used below.
    const QHash<QString, bool> texts = messagesOf(extracted, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(texts.size() > 500, qPrintable(QString::number(texts.size())));
    const QHash<QString, bool> translated =
        messagesOf(QStringLiteral(KORVANE_SOURCE_DIR "/res/systrans/") + catalogue, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QStringList missing;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        // The default false treats a text absent from the catalogue like one whose translation is
        // unusable.
        if (!translated.value(it.key(), false))
            missing << it.key();
    }
    // A hash has no fixed order; sorting keeps the failure message the same from run to run.
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(catalogue + QLatin1String(" lacks a translation of: ")
                                           + missing.join(QLatin1String("; "))));
}

// The class is declared in a source file, so its moc output has to be included after it, or the
// meta-object would be missing at link time.
QTEST_MAIN(tst_resources)
#include "tst_resources.moc"
