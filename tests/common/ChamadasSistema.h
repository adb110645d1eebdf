#pragma once
// File calls of the C library, seen or made to fail by a test. The test
// executable defines them in front of the C library's own, so that the calls
// of the program and of Qt reach them: while a `FalhaSistema` lives, each
// call goes first to its hook, which returns the error number the call fails
// with, or 0 to let it run. Without one, every call runs as usual. A hook
// made while another lives takes its place until it goes, then the other
// one is back.
//
// The calls covered, under the name the hook sees:
//   "write"   write
//   "fsync"   fsync (not fdatasync)
//   "rename"  rename, renameat, and renameat2 (QFile::rename)
//   "link"    link, and linkat (QSaveFile::commit links its file there)
//   "unlink"  unlink (QFile::remove), and unlinkat of a file
//   "rmdir"   rmdir (QDir::rmdir), and unlinkat of a folder
//   "kill"    kill, with the process id as text; ESRCH makes a live process
//             look gone (as a run in another PID namespace sees it)
//   "pthread_create"  pthread_create (std::thread), which returns the error
//             number instead of setting errno; EAGAIN is the user's process
//             limit reached
// Any other call (open, mkdir, fdatasync, ...) runs as
// usual. So do the calls the C library makes inside itself, and those of the
// hook itself.
//
//     teste::FalhaSistema f([](const teste::ChamadaSistema& c) { return c.nome == "fsync" ? EIO : 0; });
//
// While a `RelogioDeslocado` lives, the time of day the process reads
// (clock_gettime of CLOCK_REALTIME, gettimeofday, time: QDateTime's and
// std::chrono::system_clock's) is shifted by its offset, as on a
// workstation whose clock is off; the times the kernel gives files stay
// real. One made while another lives takes its place until it goes.
//
//     teste::RelogioDeslocado r(std::chrono::minutes(10));
#include <QString>

#include <chrono>
#include <functional>
#include <string_view>

namespace vivez::teste {

struct ChamadaSistema {
    std::string_view nome;   // "write", "fsync", "rename", "link", "unlink", "rmdir", "kill" or "pthread_create"
    // The path: the first one of rename and link; the open file's for write
    // and fsync, and for a link of an open file (for one made without a
    // name, its folder followed by the name the system gives it). The
    // process id for kill; empty for pthread_create.
    QString de;
    QString para;            // the second path of rename and link
};

class FalhaSistema {
public:
    using Gancho = std::function<int(const ChamadaSistema&)>;
    explicit FalhaSistema(Gancho gancho);
    ~FalhaSistema();
    FalhaSistema(const FalhaSistema&) = delete;
    FalhaSistema& operator=(const FalhaSistema&) = delete;

private:
    Gancho m_gancho;
    const Gancho* m_anterior;
};

class RelogioDeslocado {
public:
    explicit RelogioDeslocado(std::chrono::nanoseconds deslocamento);
    ~RelogioDeslocado();
    RelogioDeslocado(const RelogioDeslocado&) = delete;
    RelogioDeslocado& operator=(const RelogioDeslocado&) = delete;

private:
    std::chrono::nanoseconds m_anterior;
};

} // namespace vivez::teste
