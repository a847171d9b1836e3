#include "update/release/Release.h"
#include "update/station/ReleaseWatch.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A work order's release as a station reads it: the keys it trusts, the
// manifest as written, the signature made by the stock openssl command line
// (the files beside this test), and the images a leaf lists against it.
class TestRelease : public QObject
{
    Q_OBJECT

private slots:
    void onlyKeysThatMaySign_data();
    void onlyKeysThatMaySign();
    void aReleaseIsTakenOnlyAsSigned_data();
    void aReleaseIsTakenOnlyAsSigned();
    void aManifestReleasesNoMoreThanItSaysPlainly_data();
    void aManifestReleasesNoMoreThanItSaysPlainly();
    void theListedImagesAreExactlyTheReleased_data();
    void theListedImagesAreExactlyTheReleased();
    void aReadingOvertakenByAChangeIsDoneAgain();
};

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TPFW_RELEASE_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

void TestRelease::onlyKeysThatMaySign_data()
{
    QTest::addColumn<QByteArray>("pem");
    QTest::addColumn<int>("fault");
    QTest::newRow("EC P-256") << fixture("ec-p256.pem") << int(PublicKey::Fault::None);
    QTest::newRow("RSA 2048") << fixture("rsa-2048.pem") << int(PublicKey::Fault::None);
    QTest::newRow("RSA 1024") << fixture("rsa-1024.pem") << int(PublicKey::Fault::NotAccepted);
    QTest::newRow("EC P-384") << fixture("ec-p384.pem") << int(PublicKey::Fault::NotAccepted);
    QTest::newRow("a private key") << QByteArray(
        "-----BEGIN EC PRIVATE KEY-----\nAAAA\n-----END EC PRIVATE KEY-----\n")
                                   << int(PublicKey::Fault::NotPem);
    QByteArray cut = fixture("ec-p256.pem");
    cut.remove(40, 8);
    QTest::newRow("cut") << cut << int(PublicKey::Fault::NotAKey);
}

void TestRelease::onlyKeysThatMaySign()
{
    QFETCH(QByteArray, pem);
    QFETCH(int, fault);
    PublicKey::Fault found = PublicKey::Fault::None;
    const std::optional<PublicKey> key = PublicKey::fromPem(pem, &found);
    QCOMPARE(int(found), fault);
    QCOMPARE(key.has_value(), fault == 0);
}

void TestRelease::aReleaseIsTakenOnlyAsSigned_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("signer");
    const QStringList both {"other-p256.pem", "ec-p256.pem", "rsa-2048.pem"};
    QTest::newRow("EC, among keys trusted at once")
        << "WO-7.json.ec.sig" << both << QByteArray() << 0 << "ec-p256.pem";
    QTest::newRow("RSA") << "WO-7.json.rsa.sig" << both << QByteArray() << 0 << "rsa-2048.pem";
    QTest::newRow("an untrusted key") << "WO-7.json.ec.sig" << QStringList {"other-p256.pem", "rsa-2048.pem"}
                                      << QByteArray() << int(Release::Fault::NotSigned) << "";
    QTest::newRow("edited after signing")
        << "WO-7.json.ec.sig" << both << QByteArray("WO-7 r2") << int(Release::Fault::NotSigned) << "";
    QTest::newRow("no signature") << "" << both << QByteArray() << int(Release::Fault::NoSignature) << "";
    QTest::newRow("a key that may not sign")
        << "WO-7.json.ec.sig" << QStringList {"ec-p256.pem", "rsa-1024.pem"} << QByteArray()
        << int(Release::Fault::KeyUnusable) << "";
    QTest::newRow("a key file gone") << "WO-7.json.ec.sig" << QStringList {"gone.pem"} << QByteArray()
                                     << int(Release::Fault::Unreadable) << "";
}

void TestRelease::aReleaseIsTakenOnlyAsSigned()
{
    QFETCH(QString, signature);
    QFETCH(QStringList, keys);
    QFETCH(QByteArray, edit);
    QFETCH(int, fault);
    QFETCH(QString, signer);
    QTemporaryDir dir;
    QByteArray manifest = fixture("WO-7.json");
    if (!edit.isEmpty())
        manifest.replace("WO-7 r1", edit);
    {
        QFile file(dir.filePath("WO-7.json"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(manifest) == manifest.size());
    }
    if (!signature.isEmpty())
        QVERIFY(QFile::copy(TPFW_RELEASE_FIXTURES "/" + signature, dir.filePath("WO-7.json.sig")));
    for (QString &key : keys)
        key = TPFW_RELEASE_FIXTURES "/" + key;
    const Release release = Release::read(dir.filePath("WO-7.json"), keys);
    QCOMPARE(int(release.fault), fault);
    if (fault)
        return;
    QCOMPARE(release.manifest.release, QString("WO-7 r1"));
    QCOMPARE(release.sha256, digestOf(manifest).toLatin1());
    PublicKey::Fault none;
    QCOMPARE(release.keySha256, PublicKey::fromPem(fixture(signer), &none)->sha256());
    QCOMPARE(release.keySha256.size(), 64);
}

void TestRelease::aManifestReleasesNoMoreThanItSaysPlainly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("where");
    const QByteArray digest(64, 'a');
    const auto withImage = [&](const QByteArray &image) {
        return R"({"schema":1,"release":"R","order":"O","leaves":[{"leaf":"7inch/High","images":[)" + image
            + "]}]}";
    };
    const auto image = [&](const QByteArray &name, const QByteArray &size, const QByteArray &sha) {
        return R"({"name":)" + name + R"(,"size":)" + size + R"(,"sha256":")" + sha + R"("})";
    };
    const QByteArray good = image("\"a.bin\"", "5", digest);
    QTest::newRow("plain") << withImage(good + "," + image("\"b.bin\"", "0", digest)) << 0 << "";
    QTest::newRow("not JSON") << QByteArray("{\"schema\":1,") << int(ManifestFault::NotJson) << "12";
    QTest::newRow("deeply nested") << QByteArray(2000, '[') << int(ManifestFault::NotJson) << "1025";
    QTest::newRow("too large") << QByteArray(ReleaseManifest::maxBytes + 1, ' ')
                               << int(ManifestFault::TooLarge) << "";
    QTest::newRow("schema 2") << QByteArray(R"({"schema":2})") << int(ManifestFault::NotSchema1) << "schema";
    QTest::newRow("no order") << QByteArray(R"({"schema":1,"release":"R","leaves":[]})")
                              << int(ManifestFault::Missing) << "order";
    QTest::newRow("a leaf that leads elsewhere")
        << QByteArray(R"({"schema":1,"release":"R","order":"O","leaves":[{"leaf":"../etc","images":[]}]})")
        << int(ManifestFault::BadLeaf) << "leaves[0].leaf";
    QTest::newRow("a leaf twice") << QByteArray(
        R"({"schema":1,"release":"R","order":"O","leaves":[{"leaf":"a/b","images":[]},)"
        R"({"leaf":"a/b","images":[]}]})")
                                  << int(ManifestFault::Twice) << "leaves[1].leaf";
    QTest::newRow("an image twice") << withImage(good + "," + good) << int(ManifestFault::Twice)
                                    << "leaves[0].images[1].name";
    for (const char *name : {"\"x/a.bin\"", "\"..\""})
        QTest::newRow(name) << withImage(image(name, "5", digest)) << int(ManifestFault::BadName)
                            << "leaves[0].images[0].name";
    for (const char *size : {"\"5\"", "-1", "1.5"})
        QTest::newRow(size) << withImage(image("\"a.bin\"", size, digest)) << int(ManifestFault::BadSize)
                            << "leaves[0].images[0].size";
    QTest::newRow("upper-case digest") << withImage(image("\"a.bin\"", "5", QByteArray(64, 'A')))
                                       << int(ManifestFault::BadDigest) << "leaves[0].images[0].sha256";
    QTest::newRow("images not a list")
        << QByteArray(R"({"schema":1,"release":"R","order":"O","leaves":[{"leaf":"a/b","images":{}}]})")
        << int(ManifestFault::WrongType) << "leaves[0].images";
}

// Anything not quite as the release engineer's format says is refused
// whole, naming where it is.
void TestRelease::aManifestReleasesNoMoreThanItSaysPlainly()
{
    QFETCH(QByteArray, text);
    QFETCH(int, fault);
    QFETCH(QString, where);
    ManifestFault found;
    const std::optional<ReleaseManifest> manifest = ReleaseManifest::parse(text, &found);
    QCOMPARE(int(found.kind), fault);
    QCOMPARE(found.where, where);
    QCOMPARE(manifest.has_value(), fault == 0);
    if (manifest)
        QCOMPARE(manifest->leaves.value("7inch/High").size(), 2);
}

void TestRelease::theListedImagesAreExactlyTheReleased_data()
{
    // Each "name size digest", the digest 64 times its letter.
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("mismatch");
    QTest::addColumn<QString>("image");
    QTest::newRow("exactly") << QStringList {"b.bin 7 b", "a.bin 5 a"} << -1 << "";
    QTest::newRow("a byte changed") << QStringList {"a.bin 5 a", "b.bin 7 a"}
                                    << int(ReleaseMismatch::NotReleased) << "b.bin";
    QTest::newRow("a size changed") << QStringList {"a.bin 6 a", "b.bin 7 b"}
                                    << int(ReleaseMismatch::NotReleased) << "a.bin";
    QTest::newRow("one more") << QStringList {"a.bin 5 a", "b.bin 7 b", "extra.bin 5 a"}
                              << int(ReleaseMismatch::Extra) << "extra.bin";
    QTest::newRow("one missing") << QStringList {"a.bin 5 a"} << int(ReleaseMismatch::Missing) << "b.bin";
}

void TestRelease::theListedImagesAreExactlyTheReleased()
{
    QFETCH(QStringList, listed);
    QFETCH(int, mismatch);
    QFETCH(QString, image);
    QVector<FileFacts> facts;
    for (const QString &one : listed) {
        const QStringList parts = one.split(' ');
        facts.append({"/fw/7inch/High/" + parts.at(0),
                      parts.at(1).toLongLong(),
                      QByteArray(64, parts.at(2).at(0).toLatin1()),
                      {},
                      false});
    }
    const QVector<ReleasedImage> released {{"a.bin", 5, QByteArray(64, 'a')},
                                           {"b.bin", 7, QByteArray(64, 'b')}};
    const QVector<ReleaseMismatch> found = releaseMismatches(released, facts);
    QCOMPARE(found.isEmpty() ? -1 : int(found.first().kind), mismatch);
    QCOMPARE(found.isEmpty() ? QString() : found.first().image, image);
}

// The station's watch over its release files: a key on a share answers only
// once the trusted key beside it has been replaced, so what that reading
// found is already stale when it ends.
void TestRelease::aReadingOvertakenByAChangeIsDoneAgain()
{
#ifdef Q_OS_LINUX
    if (!QFileInfo::exists("/dev/fuse") || !QFileInfo::exists("/usr/bin/fusermount3"))
        QSKIP("no FUSE here (/dev/fuse or fusermount3 missing)");
    QTemporaryDir dir;
    const QString share = dir.filePath("share");
    const QString gate = dir.filePath("gate");
    QVERIFY(QDir().mkpath(share));
    QProcess fs;
    fs.start(TPFW_GATE_FS, {share, TPFW_RELEASE_FIXTURES "/other-p256.pem", gate});
    const auto unmount = qScopeGuard([&] {
        QProcess::execute("fusermount3", {"-u", "-z", share});
        fs.kill();
        fs.waitForFinished();
    });
    QTRY_VERIFY2(QFileInfo::exists(share + "/other-p256.pem"), qPrintable(fs.readAllStandardError()));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    };
    write("WO-7.json", fixture("WO-7.json"));
    write("WO-7.json.sig", fixture("WO-7.json.ec.sig"));
    write("trusted.pem", fixture("ec-p256.pem"));
    ReleaseWatch watch;
    QSignalSpy changed(&watch, &ReleaseWatch::changed);
    watch.watchFiles(dir.filePath("WO-7.json"), {dir.filePath("trusted.pem"), share + "/other-p256.pem"});
    QTRY_VERIFY(QFileInfo::exists(gate + ".asked"));
    changed.clear();
    write("trusted.pem", fixture("other-p256.pem"));
    QTRY_VERIFY(!changed.isEmpty());
    QFile(gate).open(QIODevice::WriteOnly);
    QTRY_VERIFY_WITH_TIMEOUT(watch.state() == ReleaseWatch::State::Read, 60000);
    QCOMPARE(watch.release().fault, Release::Fault::NotSigned);
#else
    QSKIP("the share is a FUSE file system");
#endif
}

QTEST_GUILESS_MAIN(TestRelease)
#include "tst_release.moc"
