#include "platform/TextoAnsi.h"

#include <QFile>
#include <QSaveFile>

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

QString CaractereNaoAnsi(const QString& texto)
{
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c >= 0x20 && c < 0x7F)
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

bool gravaArquivoSeguro(const QString& caminho, const QByteArray& dados, QString* erro)
{
    QSaveFile f(caminho);
    QString motivo;
    if (!f.open(QIODevice::WriteOnly)) {
        motivo = f.errorString();
    } else if (f.write(dados) != dados.size()) {
        motivo = f.errorString();
        f.cancelWriting();
        f.commit(); // discards the temporary file
    } else if (!f.commit()) {
        motivo = f.errorString();
    } else {
        return true;
    }
    if (erro)
        *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, motivo);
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
    if (!m_arquivo->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        falha(QStringLiteral("criar"));
        m_arquivo.reset();
        return false;
    }
    m_buffer.reserve(kTamanhoBuffer);
    return true;
}

void ArquivoTextoAnsi::falha(const QString& acao)
{
    if (m_erro.isEmpty())
        m_erro = QStringLiteral("Não foi possível %1 o arquivo %2: %3")
                     .arg(acao, m_caminho, m_arquivo ? m_arquivo->errorString() : QString());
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
    qsizetype feito = 0;
    while (feito < m_buffer.size()) {
        const qint64 n = m_arquivo->write(m_buffer.constData() + feito, m_buffer.size() - feito);
        if (n <= 0) {
            falha(QStringLiteral("gravar"));
            m_buffer.clear();
            return false;
        }
        feito += n;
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
        if (!m_erro.isEmpty())
            inteira->cancelWriting();
        if (!inteira->commit() && m_erro.isEmpty())
            falha(QStringLiteral("gravar"));
    } else {
        m_arquivo->close();
        if (m_arquivo->error() != QFileDevice::NoError)
            falha(QStringLiteral("fechar"));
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
