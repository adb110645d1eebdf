#include "common/ChamadasSistema.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace vivez::teste {

namespace {

std::atomic<const FalhaSistema::Gancho*> s_gancho{nullptr};
// The offset of the time of day the process reads (nanoseconds).
std::atomic<qint64> s_deslocamento{0};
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

// `t`, a time of day read from the system, as the process reads it.
void desloca(struct timespec& t)
{
    const qint64 ns = qint64(t.tv_sec) * 1000000000 + t.tv_nsec + s_deslocamento.load();
    t.tv_sec = time_t(ns / 1000000000);
    t.tv_nsec = long(ns % 1000000000);
    if (t.tv_nsec < 0) {
        t.tv_nsec += 1000000000;
        --t.tv_sec;
    }
}

} // namespace

FalhaSistema::FalhaSistema(Gancho gancho) : m_gancho(std::move(gancho)), m_anterior(s_gancho.exchange(&m_gancho))
{
}

FalhaSistema::~FalhaSistema()
{
    s_gancho.store(m_anterior);
}

RelogioDeslocado::RelogioDeslocado(std::chrono::nanoseconds deslocamento)
    : m_anterior(s_deslocamento.exchange(deslocamento.count()))
{
}

RelogioDeslocado::~RelogioDeslocado()
{
    s_deslocamento.store(m_anterior.count());
}

} // namespace vivez::teste

using vivez::teste::caminho;
using vivez::teste::comGancho;
using vivez::teste::desloca;
using vivez::teste::falhou;
using vivez::teste::original;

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

int kill(pid_t pid, int sinal)
{
    static const auto real = original<int (*)(pid_t, int)>("kill");
    return comGancho() && falhou("kill", QString::number(pid)) ? -1 : real(pid, sinal);
}

// std::thread's call; it returns the error number, errno stays as it was.
int pthread_create(pthread_t* thread, const pthread_attr_t* atributos, void* (*funcao)(void*), void* argumento)
{
    static const auto real = original<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>("pthread_create");
    if (comGancho()) {
        const int antes = errno;
        if (falhou("pthread_create", QString())) {
            const int numero = errno;
            errno = antes;
            return numero;
        }
    }
    return real(thread, atributos, funcao, argumento);
}

// The time of day, shifted while a RelogioDeslocado lives.
int clock_gettime(clockid_t relogio, struct timespec* t)
{
    static const auto real = original<int (*)(clockid_t, struct timespec*)>("clock_gettime");
    const int r = real(relogio, t);
    if (r == 0 && relogio == CLOCK_REALTIME)
        desloca(*t);
    return r;
}

int gettimeofday(struct timeval* tv, void* zona)
{
    static const auto real = original<int (*)(struct timeval*, void*)>("gettimeofday");
    const int r = real(tv, zona);
    if (r == 0 && tv) {
        struct timespec t {tv->tv_sec, tv->tv_usec * 1000};
        desloca(t);
        tv->tv_sec = t.tv_sec;
        tv->tv_usec = t.tv_nsec / 1000;
    }
    return r;
}

time_t time(time_t* t)
{
    struct timespec agora {};
    ::clock_gettime(CLOCK_REALTIME, &agora);
    if (t)
        *t = agora.tv_sec;
    return agora.tv_sec;
}

} // extern "C"
