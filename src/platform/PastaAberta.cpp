#include "platform/PastaAberta.h"

#include "platform/TextoAnsi.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace vivez {

namespace {

QByteArray nativo(const QString& nome)
{
    return QFile::encodeName(nome);
}

bool falha(QString* motivo)
{
    if (motivo)
        *motivo = MotivoErroArquivo(errno);
    return false;
}

// Gives the open file `fd` the mode `modo`; a disk that keeps no modes (a
// FAT disk's) passes.
bool defineModo(int fd, mode_t modo)
{
    return ::fchmod(fd, modo) == 0 || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM;
}

// Why a file could not be read.
bool falhaLeitura(QString* motivo)
{
    if (errno == EACCES || errno == EPERM)
        *motivo = QStringLiteral("não há permissão para ler o arquivo");
    else
        falha(motivo);
    return false;
}

} // namespace

QString NomeDoUsuario(uid_t uid)
{
    if (const struct passwd* p = ::getpwuid(uid))
        return QString::fromLocal8Bit(p->pw_name);
    return QString::number(uid);
}

QString SufixoProprio()
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString sufixo;
    for (int i = 0; i < 6; ++i)
        sufixo += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras) - 1)]);
    return sufixo;
}

bool MesmoArquivo(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SoDoUsuario(const struct stat& s)
{
    return s.st_uid == ::geteuid() && !(s.st_mode & (S_IWGRP | S_IWOTH));
}

bool NomeSimples(const QString& nome)
{
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('.')) || nome.contains(QLatin1Char('/')))
        return false;
    for (const QChar c : nome)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

PastaAberta::PastaAberta(const QString& caminho)
    : m_caminho(caminho.endsWith(QLatin1Char('/')) ? caminho : caminho + QLatin1Char('/'))
{
    // Without its final "/", which would have the last step followed.
    QString semBarra = caminho;
    while (semBarra.size() > 1 && semBarra.endsWith(QLatin1Char('/')))
        semBarra.chop(1);
    m_fd = ::open(nativo(semBarra).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    m_erro = m_fd < 0 ? errno : 0;
}

PastaAberta::PastaAberta(const PastaAberta& pai, const QString& nome) : m_caminho(pai.caminho() + nome + QLatin1Char('/'))
{
    if (!pai.ok() || !NomeSimples(nome.startsWith(QLatin1Char('.')) ? nome.mid(1) : nome)) {
        m_erro = ENOENT;
        return;
    }
    m_fd = ::openat(pai.fd(), nativo(nome).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    m_erro = m_fd < 0 ? errno : 0;
}

PastaAberta::~PastaAberta()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

PastaAberta::PastaAberta(PastaAberta&& o) noexcept : m_fd(o.m_fd), m_erro(o.m_erro), m_caminho(std::move(o.m_caminho))
{
    o.m_fd = -1;
}

PastaAberta& PastaAberta::operator=(PastaAberta&& o) noexcept
{
    if (this != &o) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = o.m_fd;
        m_erro = o.m_erro;
        m_caminho = std::move(o.m_caminho);
        o.m_fd = -1;
    }
    return *this;
}

std::optional<struct stat> PastaAberta::estado(const QString& nome) const
{
    struct stat s {};
    if (m_fd < 0 || ::fstatat(m_fd, nativo(nome).constData(), &s, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return s;
}

bool PastaAberta::ehArquivo(const QString& nome) const
{
    const auto s = estado(nome);
    return s && S_ISREG(s->st_mode);
}

mode_t PastaAberta::permissoes() const
{
    const auto s = proprio();
    return s ? s->st_mode & 07777 : 0700;
}

std::optional<struct stat> PastaAberta::proprio() const
{
    struct stat s {};
    if (m_fd < 0 || ::fstat(m_fd, &s) != 0)
        return std::nullopt;
    return s;
}

bool PastaAberta::soDoUsuario() const
{
    const auto s = proprio();
    if (!s || s->st_uid != ::geteuid())
        return false;
    if (SoDoUsuario(*s))
        return true;
    // This program makes its folders for their user alone. Set so again and
    // back, the mode holds on a disk that keeps modes (someone able to loosen
    // it did, and others may have written in it since), and not on one that
    // keeps none (a FAT disk's, where every file of the target is as open to
    // others as this folder, and it tells nothing).
    if (!defineModo(m_fd, 0700))
        return false;
    const auto depois = proprio();
    ::fchmod(m_fd, s->st_mode & 07777);
    return depois && !SoDoUsuario(*depois);
}

QString PastaAberta::caminhoAberto() const
{
    const QString visto = QStringLiteral("/proc/self/fd/%1/").arg(m_fd);
    struct stat a {};
    const auto s = proprio();
    return s && ::stat(nativo(visto).constData(), &a) == 0 && MesmoArquivo(a, *s) ? visto : m_caminho;
}

QStringList PastaAberta::entradas() const
{
    QStringList nomes;
    const int fd = m_fd < 0 ? -1 : ::dup(m_fd);
    if (fd < 0)
        return nomes;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return nomes;
    }
    ::rewinddir(d);
    while (const struct dirent* e = ::readdir(d)) {
        const QString nome = QFile::decodeName(e->d_name);
        if (nome != QLatin1String(".") && nome != QLatin1String(".."))
            nomes << nome;
    }
    ::closedir(d);
    return nomes;
}

namespace {

// The regular file `nome` of the folder `pasta`, opened to read; -1 when it
// is not one (errno 0), or cannot be opened (errno set).
int abreArquivo(int pasta, const QString& nome)
{
    errno = 0;
    const int fd = ::openat(pasta, nativo(nome).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            errno = 0;
        return -1;
    }
    struct stat s {};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        ::close(fd);
        errno = 0;
        return -1;
    }
    return fd;
}

} // namespace

namespace {

// The regular file `nome` of the folder `pasta`, opened to read; -1 when it
// is not one (`motivo` empty), or cannot be opened (`motivo` says why).
int abreParaLer(int pasta, const QString& nome, QString* motivo)
{
    motivo->clear();
    const int fd = abreArquivo(pasta, nome);
    if (fd < 0 && errno)
        falhaLeitura(motivo);
    return fd;
}

// Reads the open file `fd` to its end, block by block, into `bloco`, which
// says whether to go on; false with why when a read fails. Closes it.
bool leBlocos(int fd, const std::function<bool(QByteArrayView)>& bloco, QString* motivo)
{
    char dados[65536];
    for (;;) {
        const ssize_t n = ::read(fd, dados, sizeof dados);
        if (n < 0) {
            falhaLeitura(motivo);
            ::close(fd);
            return false;
        }
        if (n == 0 || !bloco(QByteArrayView(dados, qsizetype(n))))
            break;
    }
    ::close(fd);
    return true;
}

} // namespace

std::optional<QByteArray> PastaAberta::le(const QString& nome, qint64 limite, QString* motivo) const
{
    const int fd = abreParaLer(m_fd, nome, motivo);
    if (fd < 0)
        return std::nullopt;
    QByteArray dados;
    bool grande = false;
    const bool lido = leBlocos(
        fd,
        [&](QByteArrayView bloco) {
            grande = dados.size() + bloco.size() > limite;
            if (!grande)
                dados.append(bloco);
            return !grande;
        },
        motivo);
    return lido && !grande ? std::optional<QByteArray>(dados) : std::nullopt;
}

std::optional<QByteArray> PastaAberta::resumo(const QString& nome, QString* motivo) const
{
    const int fd = abreParaLer(m_fd, nome, motivo);
    if (fd < 0)
        return std::nullopt;
    QCryptographicHash soma(QCryptographicHash::Sha256);
    if (!leBlocos(
            fd,
            [&](QByteArrayView bloco) {
                soma.addData(bloco);
                return true;
            },
            motivo))
        return std::nullopt;
    return soma.result().toHex();
}

namespace {

// Writes `dados` whole into the file `fd`; false with why.
bool escreveTudo(int fd, const char* dados, qsizetype tamanho, QString* motivo)
{
    qsizetype feito = 0;
    while (feito < tamanho) {
        errno = 0;
        const ssize_t n = ::write(fd, dados + feito, size_t(tamanho - feito));
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return falha(motivo);
        }
        feito += n;
    }
    return true;
}

} // namespace

bool PastaAberta::grava(const QString& nome, const QByteArray& dados, QString* motivo) const
{
    errno = 0;
    const int fd = ::openat(m_fd, nativo(nome).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return falha(motivo);
    QString erro;
    const bool ok = (defineModo(fd, 0600) || falha(&erro)) && escreveTudo(fd, dados.constData(), dados.size(), &erro)
                    && ForcaDisco(fd, erro);
    ::close(fd);
    if (!ok) {
        ::unlinkat(m_fd, nativo(nome).constData(), 0);
        *motivo = erro;
    }
    return ok;
}

PastaAberta PastaAberta::criaPasta(const QString& nome, QString* motivo) const
{
    PastaAberta nova;
    nova.m_caminho = m_caminho + nome + QLatin1Char('/');
    errno = 0;
    if (::mkdirat(m_fd, nativo(nome).constData(), 0700) != 0) {
        nova.m_erro = errno;
        falha(motivo);
        return nova;
    }
    nova = PastaAberta(*this, nome);
    // Its mode set on the folder itself, whatever the umask or the modes above.
    if (!nova.ok() || !defineModo(nova.fd(), 0700)) {
        nova.m_erro = nova.ok() ? errno : nova.erro();
        *motivo = MotivoErroArquivo(nova.m_erro);
        if (nova.ok()) {
            ::close(nova.m_fd);
            nova.m_fd = -1;
        }
        ::unlinkat(m_fd, nativo(nome).constData(), AT_REMOVEDIR);   // made by this call, empty
    }
    return nova;
}

bool PastaAberta::copia(const QString& de, const PastaAberta& destino, const QString& para, QString* motivo) const
{
    if (liga(de, destino, para, motivo))
        return true;
    if (errno == EEXIST)
        return false;
    // A disk without links: its bytes.
    const int origem = abreParaLer(m_fd, de, motivo);
    if (origem < 0) {
        if (motivo->isEmpty())
            *motivo = QStringLiteral("não é um arquivo");
        return false;
    }
    errno = 0;
    const int fd = ::openat(destino.fd(), nativo(para).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        ::close(origem);
        return falha(motivo);
    }
    bool escrito = true;
    const bool lido = leBlocos(
        origem, [&](QByteArrayView bloco) { return escrito = escreveTudo(fd, bloco.data(), bloco.size(), motivo); }, motivo);
    QString erro;
    const bool ok = lido && escrito && ForcaDisco(fd, erro);
    ::close(fd);
    if (!ok) {
        if (lido && escrito)
            *motivo = erro;
        ::unlinkat(destino.fd(), nativo(para).constData(), 0);
    }
    return ok;
}

bool PastaAberta::renomeia(const QString& de, const PastaAberta& destino, const QString& para, QString* motivo) const
{
    errno = 0;
    return ::renameat(m_fd, nativo(de).constData(), destino.fd(), nativo(para).constData()) == 0 || falha(motivo);
}

bool PastaAberta::renomeiaSemSubstituir(const QString& de, const PastaAberta& destino, const QString& para,
                                        QString* motivo) const
{
    errno = 0;
    if (::renameat2(m_fd, nativo(de).constData(), destino.fd(), nativo(para).constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return falha(motivo);
    // A disk that cannot refuse to replace in the same step (a FAT disk's
    // driver in user space): a link never replaces, and the first name goes.
    if (liga(de, destino, para, motivo)) {
        remove(de, motivo);
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Nor links: the caller holds the folder's lock, so nothing of this
    // program's comes under that name between the look and the move.
    if (destino.existe(para)) {
        errno = EEXIST;
        return falha(motivo);
    }
    return renomeia(de, destino, para, motivo);
}

bool PastaAberta::liga(const QString& de, const PastaAberta& destino, const QString& para, QString* motivo) const
{
    errno = 0;
    return ::linkat(m_fd, nativo(de).constData(), destino.fd(), nativo(para).constData(), 0) == 0 || falha(motivo);
}

bool PastaAberta::remove(const QString& nome, QString* motivo) const
{
    errno = 0;
    return ::unlinkat(m_fd, nativo(nome).constData(), 0) == 0 || falha(motivo);
}

bool PastaAberta::removePasta(const QString& nome, const struct stat& visto) const
{
    const auto s = estado(nome);
    return s && MesmoArquivo(*s, visto) && ::unlinkat(m_fd, nativo(nome).constData(), AT_REMOVEDIR) == 0;
}

bool PastaAberta::forca(QString* motivo) const
{
    QString erro;
    if (m_fd >= 0 && ForcaDisco(m_fd, erro))
        return true;
    if (motivo)
        *motivo = m_fd < 0 ? MotivoErroArquivo(m_erro) : erro;
    return false;
}

} // namespace vivez
