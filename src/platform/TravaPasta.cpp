#include "platform/TravaPasta.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vivez {

namespace {

// How often a run waiting for another's lock tries again.
constexpr int IntervaloMs = 200;

} // namespace

TravaPasta::~TravaPasta()
{
    solta();
}

TravaPasta::Resultado TravaPasta::tentaUmaVez(const PastaAberta& pasta, const QString& nome)
{
    const QByteArray nativo = QFile::encodeName(nome);
    // An existing file is opened without O_CREAT, which a system that
    // protects files in sticky folders refuses on another user's file; a
    // missing one is made, never over a file made meanwhile.
    constexpr int Modo = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool feita = false;
    int fd = -1;
    for (int vez = 0; fd < 0 && vez < 10; ++vez) {
        errno = 0;
        fd = ::openat(pasta.fd(), nativo.constData(), Modo);
        if (fd >= 0 || errno != ENOENT)
            break;
        fd = ::openat(pasta.fd(), nativo.constData(), Modo | O_CREAT | O_EXCL, 0600);
        feita = fd >= 0;
        if (fd < 0 && errno != EEXIST)
            break;
    }
    const auto naoEhTrava = [&] {
        const auto s = pasta.estado(nome);
        m_ocupante = s ? s->st_mode : 0;
        return Resultado::NaoEhTrava;
    };
    if (fd < 0) {
        m_erro = errno;
        if (m_erro == ELOOP || m_erro == EISDIR || m_erro == ENXIO || m_erro == EWOULDBLOCK)
            return naoEhTrava();
        if (m_erro == EACCES || m_erro == EPERM)
            if (const auto s = pasta.estado(nome))
                m_dono = NomeDoUsuario(s->st_uid);
        return Resultado::Falhou;
    }
    const auto fecha = [fd](Resultado r) {
        ::close(fd);
        return r;
    };
    struct stat s {};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode))
        return fecha(naoEhTrava());
    // Whoever may write the folder may take the lock.
    if (feita)
        ::fchmod(fd, (pasta.permissoes() & 0666) | 0600);
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    errno = 0;
    if (::fcntl(fd, F_OFD_SETLK, &trava) != 0) {
        m_erro = errno;
        if (m_erro == EAGAIN || m_erro == EACCES)
            return fecha(Resultado::Ocupada);
        if (m_erro == ENOLCK || m_erro == EOPNOTSUPP || m_erro == EINVAL || m_erro == ENOSYS) {
            // Nothing is left of a run that cannot lock: the file it made goes.
            const auto visto = pasta.estado(nome);
            if (feita && visto && MesmoArquivo(*visto, s))
                ::unlinkat(pasta.fd(), nativo.constData(), 0);
            return fecha(Resultado::SemTravas);
        }
        return fecha(Resultado::Falhou);
    }
    // The name must still name the file locked: else the run that held it
    // removed it meanwhile, and another file may stand there now.
    const auto agora = pasta.estado(nome);
    if (!agora || !MesmoArquivo(*agora, s))
        return fecha(Resultado::Ocupada);
    m_fd = fd;
    m_pasta = ::fcntl(pasta.fd(), F_DUPFD_CLOEXEC, 0);
    m_nome = nome;
    return Resultado::Tomada;
}

TravaPasta::Resultado TravaPasta::toma(const PastaAberta& pasta, const QString& nome, int ms)
{
    if (tomada())
        return Resultado::Tomada;
    m_arquivo = pasta.caminho() + nome;
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (int seguidas = 0;;) {
        m_erro = 0;
        m_dono.clear();
        m_ocupante = 0;
        const Resultado r = tentaUmaVez(pasta, nome);
        if (r != Resultado::Ocupada)
            return r;
        // A file removed by the run that held it is tried again at once.
        if (m_erro == 0 && ++seguidas < 10)
            continue;
        seguidas = 0;
        if (std::chrono::steady_clock::now() >= prazo)
            return r;
        QThread::msleep(IntervaloMs);
    }
}

void TravaPasta::solta()
{
    if (m_fd < 0)
        return;
    // Removed while still held, and only when its name still names it: a
    // run waiting on this file finds its name gone once it holds it, and
    // tries again.
    struct stat s {};
    struct stat visto {};
    const QByteArray nativo = QFile::encodeName(m_nome);
    if (m_pasta >= 0 && ::fstat(m_fd, &s) == 0 && ::fstatat(m_pasta, nativo.constData(), &visto, AT_SYMLINK_NOFOLLOW) == 0
        && MesmoArquivo(s, visto))
        ::unlinkat(m_pasta, nativo.constData(), 0);
    ::close(m_fd);
    if (m_pasta >= 0)
        ::close(m_pasta);
    m_fd = -1;
    m_pasta = -1;
}

} // namespace vivez
