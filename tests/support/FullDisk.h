// A small tmpfs that tests fill up, so that a save meets a real "No space left on device".
// Mounting needs root (CI runs as root); where it cannot mount, Mounted() is false and the test
// is skipped with a note.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/mount.h>

namespace tubalon {

class FullDisk {
public:
    FullDisk() {
        mounted_ = dir_.isValid() && ::mount("tubalon-full-disk", QFile::encodeName(dir_.path()),
                                             "tmpfs", MS_NOSUID | MS_NODEV, "size=2m") == 0;
    }
    ~FullDisk() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    static const char* SkipNote() { return "cannot mount a tmpfs here (needs root): skipped"; }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Writes a file while there is room.
    void Put(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    // Takes the rest of the room with a filler file.
    void Fill() const {
        QFile f(Path(kFiller));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        const QByteArray chunk(4096, 'x');
        while (f.write(chunk) == chunk.size() && f.flush()) {
        }
    }
    void Unfill() const { QFile::remove(Path(kFiller)); }
    // The names in the folder but the filler's (a temporary file left behind shows here).
    QStringList Entries() const {
        QStringList names =
            QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(kFiller);
        return names;
    }

private:
    static constexpr const char* kFiller = "filler";
    QTemporaryDir dir_;
    bool mounted_ = false;
};

} // namespace tubalon
