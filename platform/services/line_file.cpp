/*
 * Writes text files one whole line at a time. create opens the file truncated, without following a
 * symbolic link at the path itself. writeLine appends a line and, when a write fails, tries to cut
 * off whatever part of that line already went out.
 */
#include <layer/line_file.h>

#include <layer/file_reading.h>
#include <layer/report.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace layer {

namespace {

bool isSymbolicLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

std::unique_ptr<LineFile> LineFile::create(const char* name) {
    const std::string path = localPath(name);
    // O_NONBLOCK: a FIFO without a reader is refused (ENXIO) instead of waited on.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int error = errno;
        // O_NOFOLLOW reports a symbolic link as ELOOP, but ELOOP also means too many links along
        // the path, so lstat decides which message fits.
        if (error == ELOOP && isSymbolicLink(path))
            report("\"%s\": a symbolic link; not followed, not written", path.c_str());
        else
            report("\"%s\": cannot open for writing: %s", path.c_str(), std::strerror(error));
        errno = error;
        return nullptr;
    }
    // Blocking mode is switched back on so later writes wait instead of failing with EAGAIN.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<LineFile>(new LineFile(fd));
}

LineFile::~LineFile() { close(fd_); }

bool LineFile::writeLine(const std::string& text) {
    const std::string line = text + '\n';
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = write(fd_, line.data() + done, line.size() - done);
        if (written > 0) {
            done += size_t(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            // A write that returns 0 bytes is treated as a full disk.
            const int error = written == 0 ? ENOSPC : errno;
            // Take back what part of the line went out, so that the file ends on a whole line.
            if (done > 0 && ftruncate(fd_, off_t(size_)) == 0) lseek(fd_, off_t(size_), SEEK_SET);
            errno = error;
            return false;
        }
    }
    // size_ grows only once the whole line is out, so it stays the length of complete lines that
    // ftruncate goes back to.
    size_ += line.size();
    return true;
}

}  // namespace layer
