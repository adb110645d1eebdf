#include "platform/TextoAnsi.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vivez {

namespace {
// Characters of bytes 0x80..0x9F; 0 marks the bytes with no character of
// their own (they map to the control character of the same number).
constexpr char16_t kAlto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};

constexpr qsizetype kTamanhoBuffer = 64 * 1024;

char byteDe(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    if (c < 0xA0) // C1 control: only the unassigned bytes carry one
        return kAlto[c - 0x80] == 0 ? static_cast<char>(c) : '?';
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}
} // namespace

namespace {
// Appends the Windows-1252 bytes of `texto` to `destino`: written in place,
// one byte per character (a surrogate pair gives one '?').
void acrescentaAnsi(QByteArray& destino, const QString& texto)
{
    const qsizetype inicio = destino.size();
    const qsizetype n = texto.size();
    destino.resize(inicio + n);
    char* d = destino.data() + inicio;
    const QChar* s = texto.constData();
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) {
            d[j++] = static_cast<char>(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
            d[j++] = '?';
            ++i;
        } else {
            d[j++] = byteDe(c);
        }
    }
    destino.resize(inicio + j);
}
} // namespace

QByteArray paraAnsi(const QString& texto)
{
    QByteArray r;
    acrescentaAnsi(r, texto);
    return r;
}

QString CaractereNaoAnsi(const QString& texto, bool quebras)
{
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = texto.at(i).unicode();
        if ((c >= 0x20 && c < 0x7F) || (quebras && (c == u'\t' || c == u'\n' || c == u'\r')))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(texto.at(i + 1).unicode()))
            return texto.mid(i, 2);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || byteDe(c) == '?')
            return texto.mid(i, 1);
    }
    return QString();
}

QString deAnsi(const QByteArray& bytes)
{
    QString r(bytes.size(), Qt::Uninitialized);
    QChar* d = r.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0 && kAlto[b - 0x80] != 0)
            c = kAlto[b - 0x80];
        d[i] = QChar(c);
    }
    return r;
}

bool ForcaDisco(int fd, QString& motivo)
{
    errno = 0;
    if (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP)
        return true;
    motivo = MotivoErroArquivo(errno);
    return false;
}

QString MotivoErroArquivo(int numero, const QString& alternativo)
{
    switch (numero) {
    case ENOSPC: return QStringLiteral("não há espaço livre no disco");
    case EDQUOT: return QStringLiteral("a cota de disco do usuário acabou");
    case EFBIG: return QStringLiteral("o arquivo passou do tamanho que o sistema permite");
    case EACCES:
    case EPERM: return QStringLiteral("não há permissão para gravar nesse local");
    case EROFS: return QStringLiteral("o disco só permite leitura");
    case ENOENT: return QStringLiteral("a pasta não existe");
    case ENOTDIR: return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR: return QStringLiteral("existe uma pasta com esse nome");
    case EIO: return QStringLiteral("erro de leitura ou gravação no disco");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("o arquivo está em uso");
    case ENAMETOOLONG: return QStringLiteral("o nome do arquivo é longo demais");
    case EAGAIN: return QStringLiteral("o limite de processos do usuário foi atingido");
    default: break;
    }
    if (!alternativo.isEmpty())
        return alternativo;
    return numero != 0 ? QString::fromLocal8Bit(std::strerror(numero)) : QStringLiteral("erro desconhecido");
}

namespace {

// Writes every byte without buffering of its own; false with the reason when
// a write fails (a full disk shows here, not later).
bool gravaTudo(QFileDevice& f, const char* dados, qint64 tamanho, QString& motivo)
{
    qint64 feito = 0;
    while (feito < tamanho) {
        errno = 0;
        const qint64 n = f.write(dados + feito, tamanho - feito);
        if (n <= 0) {
            motivo = MotivoErroArquivo(errno, f.errorString());
            return false;
        }
        feito += n;
    }
    return true;
}

// Forces the file's bytes to the disk: a disk that fills up late (or a
// network share) reports it here.
bool forcaDisco(QFileDevice& f, QString& motivo)
{
    return ForcaDisco(f.handle(), motivo);
}

// Puts a save file under its name once its bytes are on the disk; it then
// replaces the old file in one step.
bool confirmaGravacao(QSaveFile& f, QString& motivo)
{
    if (!forcaDisco(f, motivo)) {
        f.cancelWriting();
        f.commit();   // with the writing cancelled: the temporary file is removed
        return false;
    }
    errno = 0;
    if (!f.commit()) {
        motivo = MotivoErroArquivo(errno, f.errorString());
        return false;
    }
    return true;
}

} // namespace

bool gravaArquivoSeguro(const QString& caminho, const QByteArray& dados, QString* erro)
{
    QSaveFile f(caminho);
    f.setDirectWriteFallback(false);
    QString motivo;
    errno = 0;
    // Unbuffered: a write the disk refuses fails at once, before the rename.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        motivo = MotivoErroArquivo(errno, f.errorString());
    } else if (!gravaTudo(f, dados.constData(), dados.size(), motivo)) {
        f.cancelWriting();
        f.commit(); // discards the temporary file
    } else if (confirmaGravacao(f, motivo)) {
        return true;
    }
    if (erro)
        *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(caminho, motivo);
    return false;
}

bool gravaArquivoAnsi(const QString& caminho, const QStringList& linhas, QString* erro)
{
    QByteArray dados;
    for (const QString& l : linhas) {
        dados += paraAnsi(l);
        dados += "\r\n";
    }
    return gravaArquivoSeguro(caminho, dados, erro);
}

ArquivoTextoAnsi::~ArquivoTextoAnsi()
{
    // A file opened whole and never closed is dropped, not kept half-written.
    if (qobject_cast<QSaveFile*>(m_arquivo.get()))
        descarta();
    else if (estaAberto())
        fecha();
}

bool ArquivoTextoAnsi::abre(const QString& caminho, Gravacao modo)
{
    if (estaAberto())
        fecha();
    m_buffer.clear();
    m_erro.clear();
    m_caminho = caminho;
    if (modo == Gravacao::Inteira) {
        auto f = std::make_unique<QSaveFile>(caminho);
        f->setDirectWriteFallback(false);
        m_arquivo = std::move(f);
    } else {
        m_arquivo = std::make_unique<QFile>(caminho);
    }
    // Unbuffered: the buffer is ours, so each write error shows at once.
    errno = 0;
    if (!m_arquivo->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        falha(QStringLiteral("criar"), errno);
        m_arquivo.reset();
        return false;
    }
    m_buffer.reserve(kTamanhoBuffer);
    return true;
}

void ArquivoTextoAnsi::falha(const QString& acao, int numero)
{
    falha(acao, MotivoErroArquivo(numero, m_arquivo ? m_arquivo->errorString() : QString()));
}

void ArquivoTextoAnsi::falha(const QString& acao, const QString& motivo)
{
    if (m_erro.isEmpty())
        m_erro = QStringLiteral("Não foi possível %1 o arquivo %2: %3.").arg(acao, m_caminho, motivo);
}

bool ArquivoTextoAnsi::podeEscrever()
{
    if (!m_erro.isEmpty())
        return false;
    if (!estaAberto()) {
        m_erro = QStringLiteral("O arquivo %1 não está aberto").arg(m_caminho);
        return false;
    }
    return true;
}

bool ArquivoTextoAnsi::descarrega()
{
    QString motivo;
    if (!gravaTudo(*m_arquivo, m_buffer.constData(), m_buffer.size(), motivo)) {
        falha(QStringLiteral("gravar"), motivo);
        m_buffer.clear();
        return false;
    }
    m_buffer.resize(0);   // the buffer keeps its room for the next lines
    return true;
}

bool ArquivoTextoAnsi::escreve(const QString& texto)
{
    if (!podeEscrever())
        return false;
    acrescentaAnsi(m_buffer, texto);
    return m_buffer.size() < kTamanhoBuffer || descarrega();
}

bool ArquivoTextoAnsi::escreveLinha(const QString& texto)
{
    if (!podeEscrever())
        return false;
    acrescentaAnsi(m_buffer, texto);
    m_buffer.append("\r\n", 2);
    return m_buffer.size() < kTamanhoBuffer || descarrega();
}

bool ArquivoTextoAnsi::fecha()
{
    if (!estaAberto())
        return m_erro.isEmpty();
    if (m_erro.isEmpty())
        descarrega();
    if (auto* inteira = qobject_cast<QSaveFile*>(m_arquivo.get())) {
        // Renamed to its own name only when every byte reached the disk.
        QString motivo;
        if (!m_erro.isEmpty()) {
            inteira->cancelWriting();
            inteira->commit();
        } else if (!confirmaGravacao(*inteira, motivo)) {
            falha(QStringLiteral("gravar"), motivo);
        }
    } else {
        QString motivo;
        if (m_erro.isEmpty() && !forcaDisco(*m_arquivo, motivo))
            falha(QStringLiteral("gravar"), motivo);
        errno = 0;
        m_arquivo->close();
        if (m_arquivo->error() != QFileDevice::NoError)
            falha(QStringLiteral("fechar"), errno);
    }
    m_arquivo.reset();
    m_buffer.clear();
    return m_erro.isEmpty();
}

void ArquivoTextoAnsi::descarta()
{
    if (auto* inteira = qobject_cast<QSaveFile*>(m_arquivo.get())) {
        inteira->cancelWriting();
        inteira->commit();   // with the writing cancelled: the temporary file is removed
    } else if (estaAberto()) {
        m_arquivo->close();
    }
    m_arquivo.reset();
    m_buffer.clear();
}

} // namespace vivez
