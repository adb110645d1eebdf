#include "common/ChamadasSistema.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace vivez::teste {

namespace {

std::atomic<const FalhaSistema::Gancho*> s_gancho{nullptr};
// A call made by the hook itself runs as usual.
thread_local bool t_noGancho = false;

bool comGancho()
{
    return s_gancho.load() && !t_noGancho;
}

// True, with errno set, when the hook makes the call fail.
bool falhou(std::string_view nome, const QString& de, const QString& para = QString())
{
    t_noGancho = true;
    const int numero = (*s_gancho.load())({nome, de, para});
    t_noGancho = false;
    if (numero == 0)
        return false;
    errno = numero;
    return true;
}

// What a symbolic link points to; empty when it is not one.
QString ligacao(const std::string& c)
{
    t_noGancho = true;
    char alvo[PATH_MAX];
    const ssize_t n = ::readlink(c.c_str(), alvo, sizeof alvo);
    t_noGancho = false;
    return n > 0 ? QFile::decodeName(QByteArray(alvo, int(n))) : QString();
}

// The file an open descriptor is on.
QString caminho(int fd)
{
    return ligacao("/proc/self/fd/" + std::to_string(fd));
}

// A path as given; an open file named through /proc/self/fd (as Qt links a
// file made without a name) by the file it is.
QString caminho(const char* c)
{
    constexpr std::string_view Descritor = "/proc/self/fd/";
    return std::string_view(c).starts_with(Descritor) ? ligacao(c) : QFile::decodeName(c);
}

// A path of the *at calls: relative to the folder `dirfd` is open on.
QString caminho(int dirfd, const char* c)
{
    if (dirfd == AT_FDCWD || c[0] == '/')
        return caminho(c);
    return c[0] ? caminho(dirfd) + QLatin1Char('/') + QFile::decodeName(c) : caminho(dirfd);
}

// The C library's own function.
template <typename F>
F original(const char* nome)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

// The mode of an open, read from its arguments after `modo`: there only
// when the call may make a file.
mode_t permissoesDoOpen(int modo, va_list args)
{
    return (modo & O_CREAT) || (modo & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

// Whether the fcntl command `comando` sets a lock.
bool ehTrava(int comando)
{
    return comando == F_OFD_SETLK || comando == F_OFD_SETLKW || comando == F_SETLK || comando == F_SETLKW;
}

} // namespace

FalhaSistema::FalhaSistema(Gancho gancho) : m_gancho(std::move(gancho)), m_anterior(s_gancho.exchange(&m_gancho))
{
}

FalhaSistema::~FalhaSistema()
{
    s_gancho.store(m_anterior);
}

} // namespace vivez::teste

using vivez::teste::caminho;
using vivez::teste::comGancho;
using vivez::teste::ehTrava;
using vivez::teste::falhou;
using vivez::teste::original;
using vivez::teste::permissoesDoOpen;

extern "C" {

ssize_t write(int fd, const void* dados, size_t tamanho)
{
    static const auto real = original<ssize_t (*)(int, const void*, size_t)>("write");
    return comGancho() && falhou("write", caminho(fd)) ? -1 : real(fd, dados, tamanho);
}

int fsync(int fd)
{
    static const auto real = original<int (*)(int)>("fsync");
    return comGancho() && falhou("fsync", caminho(fd)) ? -1 : real(fd);
}

int rename(const char* de, const char* para)
{
    static const auto real = original<int (*)(const char*, const char*)>("rename");
    return comGancho() && falhou("rename", caminho(de), caminho(para)) ? -1 : real(de, para);
}

// QFile::rename's call.
int renameat2(int dirDe, const char* de, int dirPara, const char* para, unsigned int modo)
{
    static const auto real = original<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return comGancho() && falhou("rename", caminho(dirDe, de), caminho(dirPara, para)) ? -1
                                                                                     : real(dirDe, de, dirPara, para, modo);
}

// The calls made relative to an open folder.
int renameat(int dirDe, const char* de, int dirPara, const char* para)
{
    static const auto real = original<int (*)(int, const char*, int, const char*)>("renameat");
    return comGancho() && falhou("rename", caminho(dirDe, de), caminho(dirPara, para)) ? -1 : real(dirDe, de, dirPara, para);
}

int link(const char* de, const char* para)
{
    static const auto real = original<int (*)(const char*, const char*)>("link");
    return comGancho() && falhou("link", caminho(de), caminho(para)) ? -1 : real(de, para);
}

// QSaveFile::commit's call, which names its file made without a name.
int linkat(int dirDe, const char* de, int dirPara, const char* para, int modo)
{
    static const auto real = original<int (*)(int, const char*, int, const char*, int)>("linkat");
    return comGancho() && falhou("link", caminho(dirDe, de), caminho(dirPara, para)) ? -1
                                                                                   : real(dirDe, de, dirPara, para, modo);
}

int unlink(const char* c)
{
    static const auto real = original<int (*)(const char*)>("unlink");
    return comGancho() && falhou("unlink", caminho(c)) ? -1 : real(c);
}

int unlinkat(int dir, const char* c, int modo)
{
    static const auto real = original<int (*)(int, const char*, int)>("unlinkat");
    return comGancho() && falhou((modo & AT_REMOVEDIR) ? "rmdir" : "unlink", caminho(dir, c)) ? -1 : real(dir, c, modo);
}

int rmdir(const char* c)
{
    static const auto real = original<int (*)(const char*)>("rmdir");
    return comGancho() && falhou("rmdir", caminho(c)) ? -1 : real(c);
}

int mkdirat(int dir, const char* c, mode_t modo)
{
    static const auto real = original<int (*)(int, const char*, mode_t)>("mkdirat");
    return comGancho() && falhou("mkdirat", caminho(dir, c)) ? -1 : real(dir, c, modo);
}

// The program's opens of an entry of an open folder; the mode is there only
// for a file the call makes.
int openat(int dir, const char* c, int modo, ...)
{
    static const auto real = original<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, modo);
    const mode_t permissoes = permissoesDoOpen(modo, args);
    va_end(args);
    return comGancho() && falhou("openat", caminho(dir, c)) ? -1 : real(dir, c, modo, permissoes);
}

// Its third argument (none, a number or a pointer) is passed on as a word,
// as the C library reads it itself.
int fcntl(int fd, int comando, ...)
{
    static const auto real = original<int (*)(int, int, ...)>("fcntl");
    va_list args;
    va_start(args, comando);
    void* const argumento = va_arg(args, void*);
    va_end(args);
    return comGancho() && ehTrava(comando) && falhou("fcntl", caminho(fd)) ? -1 : real(fd, comando, argumento);
}

// The same calls under their names in a build with 64-bit file offsets,
// which are the same calls on this system.
int openat64(int dir, const char* c, int modo, ...) __attribute__((alias("openat")));
int fcntl64(int fd, int comando, ...) __attribute__((alias("fcntl")));

} // extern "C"
