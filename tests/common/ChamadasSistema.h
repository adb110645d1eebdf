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
//   "openat"  openat and openat64 (the program's opens of an entry of an open
//             folder), with the folder's path, "/" and the name
//   "mkdirat" mkdirat, likewise
//   "fcntl"   fcntl and fcntl64 setting a lock (F_OFD_SETLK, F_OFD_SETLKW,
//             F_SETLK, F_SETLKW), with the open file's path; their other
//             commands run as usual
// Any other call (open and open64, which QFile makes, mkdir, fdatasync, ...)
// runs as usual. So do the calls the C library makes inside itself, and those
// of the hook itself.
//
//     teste::FalhaSistema f([](const teste::ChamadaSistema& c) { return c.nome == "fsync" ? EIO : 0; });
#include <QString>

#include <functional>
#include <string_view>

namespace vivez::teste {

struct ChamadaSistema {
    std::string_view nome;   // "write", "fsync", "rename", "link", "unlink", "rmdir", "openat", "mkdirat" or "fcntl"
    // The path: the first one of rename and link; the open file's for write,
    // fsync and fcntl, and for a link of an open file (for one made without
    // a name, its folder followed by the name the system gives it).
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

} // namespace vivez::teste
