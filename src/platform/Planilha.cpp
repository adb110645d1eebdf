/*
 * Writes a one-sheet .xlsx through libxlsxwriter into a hidden temporary file beside the target,
 * and renames it over the target in salva(), after flushing the library's row scratch file,
 * closing the workbook and forcing the file to disk. The constructor makes the temporary file and
 * the workbook. The cell writers then shift the 1-based rows and columns to the library's 0-based
 * ones and turn any library error into ErroPlanilha. Cell formats are made once per number format
 * and boldness, then reused. The destructor drops the temporary file when salva() did not run.
 */
#include "platform/Planilha.h"

#include "platform/Processos.h"
#include "platform/TextoAnsi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vivez {

namespace {

std::function<bool(const QString&)>& abridor()
{
    // The opener lives in a function-local static, so it is built on first use; while it is empty,
    // AbrePlanilha falls back to the desktop.
    static std::function<bool(const QString&)> a;
    return a;
}

QString TextoErro(lxw_error erro)
{
    return QString::fromUtf8(lxw_strerror(erro));
}

// Forces a written file to the disk: a disk that fills up late says so here.
// Empty when it is there; else why not.
QString ForcaDisco(const QString& caminho)
{
    errno = 0;
    // Reopens the written file by its name; O_CLOEXEC keeps the descriptor out of any process
    // started meanwhile.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return MotivoErroArquivo(errno);
    QString motivo;
    // EINVAL and ENOTSUP mean the file cannot be synchronized, which is not counted as a failure;
    // any other error becomes the reason, and the descriptor is closed either way.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        motivo = MotivoErroArquivo(errno);
    ::close(fd);
    return motivo;
}

} // namespace

Planilha::Planilha(const QString& caminho) : m_caminho(caminho)
{
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.dir().exists())
        throw ErroPlanilha(QStringLiteral("Pasta inexistente: %1").arg(info.absolutePath()));
    // A name beside the target, so that the rename at the end stays on one disk.
    {
        // QTemporaryFile replaces the six X with a unique suffix and creates the file; for a
        // target "/d/rel.xlsx" the name starts "/d/.rel.xlsx.", hidden by its leading dot.
        QTemporaryFile t(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        // The file must outlive t, because the library writes to that name after t is gone;
        // salva() or the destructor removes it.
        t.setAutoRemove(false);
        errno = 0;
        if (!t.open())
            throw ErroPlanilha(QStringLiteral("Não foi possível gravar em %1: %2.")
                                   .arg(info.absolutePath(), MotivoErroArquivo(errno, t.errorString())));
        m_temporario = t.fileName();
    }
    const QByteArray nome = QFile::encodeName(m_temporario);
    const QByteArray pastaTemp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options opcoes{};
    // In constant-memory mode each finished row goes to a scratch file in the system's temporary
    // folder, which is why rows must be written top down; zip64 lets the file pass the classic zip
    // size limits.
    opcoes.constant_memory = LXW_TRUE;
    opcoes.tmpdir = const_cast<char*>(pastaTemp.constData());
    opcoes.use_zip64 = LXW_TRUE;
    m_pasta = workbook_new_opt(nome.constData(), &opcoes);
    if (m_pasta)
        m_folha = workbook_add_worksheet(m_pasta, nullptr);
    // Reached when either the workbook or the sheet could not be made; the temporary file is
    // removed before throwing, since no destructor runs for an object whose constructor threw.
    if (!m_folha) {
        QFile::remove(m_temporario);
        throw ErroPlanilha(QStringLiteral("Não foi possível criar a planilha %1").arg(caminho));
    }
}

Planilha::~Planilha()
{
    // After salva() the workbook is already closed and freed, and the temporary name is renamed or
    // removed, so nothing is left to do.
    if (m_salva)
        return;
    if (m_pasta) {
        // The library frees the workbook only by writing it: write it to the
        // temporary name and drop that.
        workbook_close(m_pasta);
    }
    QFile::remove(m_temporario);
}

lxw_format* Planilha::formato(const QString& numero, bool negrito)
{
    // The key joins the number format and the boldness, e.g. "#,##0.00|" or "|b" for bold text, so
    // each combination gets one library format shared by every cell that uses it.
    const QString chave = numero + (negrito ? QStringLiteral("|b") : QStringLiteral("|"));
    auto it = m_formatos.constFind(chave);
    if (it != m_formatos.constEnd())
        return it.value();
    lxw_format* f = workbook_add_format(m_pasta);
    if (negrito)
        format_set_bold(f);
    if (!numero.isEmpty())
        format_set_num_format(f, numero.toUtf8().constData());
    m_formatos.insert(chave, f);
    return f;
}

void Planilha::confere(int erro, int linha, int coluna)
{
    if (erro != LXW_NO_ERROR)
        throw ErroPlanilha(QStringLiteral("Célula (%1, %2): %3").arg(linha).arg(coluna).arg(TextoErro(lxw_error(erro))));
}

void Planilha::texto(int linha, int coluna, const QString& valor, bool negrito)
{
    lxw_format* f = negrito ? formato(QString(), true) : nullptr;
    // An empty text writes nothing unless it is bold; then a blank cell carries the bold format.
    if (valor.isEmpty()) {
        if (f)
            confere(worksheet_write_blank(m_folha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), f), linha, coluna);
        return;
    }
    confere(worksheet_write_string(m_folha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), valor.toUtf8().constData(), f),
            linha, coluna);
}

void Planilha::valor(int linha, int coluna, Dinheiro v, int decimais)
{
    // The format follows the decimals: 0 gives "#,##0", 2 gives "#,##0.00".
    QString formatoNumero = QStringLiteral("#,##0");
    if (decimais > 0)
        formatoNumero += QLatin1Char('.') + QString(decimais, QLatin1Char('0'));
    // The rounded amount as a whole number of its last decimal, divided once:
    // the double nearest to the decimal value, so the cell holds exactly the
    // digits it shows.
    double escala = 1;
    for (int i = 0; i < decimais; ++i)
        escala *= 10;
    // For 1234.567 with 2 decimals, escalado gives 123457, and dividing by 100 gives 1234.57.
    const double numero = double(v.escalado(decimais)) / escala;
    confere(worksheet_write_number(m_folha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), numero,
                                   formato(formatoNumero, false)),
            linha, coluna);
}

void Planilha::inteiro(int linha, int coluna, qint64 v)
{
    confere(worksheet_write_number(m_folha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), double(v),
                                   formato(FormatoInteiro, false)),
            linha, coluna);
}

void Planilha::data(int linha, int coluna, const QDate& v)
{
    if (!v.isValid())
        return;
    lxw_datetime d{};
    d.year = v.year();
    d.month = v.month();
    d.day = v.day();
    confere(worksheet_write_datetime(m_folha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), &d,
                                     formato(FormatoData, false)),
            linha, coluna);
}

void Planilha::largura(int coluna, double caracteres)
{
    // Row 0 in an error text marks a column setting rather than a cell.
    confere(worksheet_set_column(m_folha, lxw_col_t(coluna - 1), lxw_col_t(coluna - 1), caracteres, nullptr), 0, coluna);
}

void Planilha::salva()
{
    if (m_salva)
        return;
    // Set first, so the destructor never closes the workbook again once workbook_close below has
    // freed it, even when this method throws.
    m_salva = true;
    // The rows written so far wait in the library's scratch file: a disk that
    // refused them would give a workbook without them.
    QString motivo;
    if (FILE* rascunho = m_folha->optimize_tmpfile) {
        errno = 0;
        if (std::fflush(rascunho) != 0 || std::ferror(rascunho))
            motivo = MotivoErroArquivo(errno, QStringLiteral("erro ao gravar o arquivo temporário"));
    }
    errno = 0;
    const lxw_error erro = workbook_close(m_pasta);
    m_pasta = nullptr;
    // The first failure wins: a refused scratch write, then a failing close, then a failing fsync.
    if (motivo.isEmpty())
        motivo = erro != LXW_NO_ERROR ? MotivoErroArquivo(errno, TextoErro(erro)) : ForcaDisco(m_temporario);
    // rename() replaces the target in one step: a reader sees the old file or the new one.
    errno = 0;
    // No rename happens after any failure, so the target keeps its old file, and the temporary
    // file is removed before throwing.
    if (motivo.isEmpty()
        && std::rename(QFile::encodeName(m_temporario).constData(), QFile::encodeName(m_caminho).constData()) != 0)
        motivo = MotivoErroArquivo(errno);
    if (!motivo.isEmpty()) {
        QFile::remove(m_temporario);
        throw ErroPlanilha(QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(m_caminho, motivo));
    }
}

QString CaminhoPlanilhaTemporaria(const QString& nome)
{
    QTemporaryFile t(QDir::tempPath() + QLatin1Char('/') + nome + QStringLiteral("_XXXXXX.xlsx"));
    // The file is created and kept, so its name stays reserved for the workbook that is later
    // written there.
    t.setAutoRemove(false);
    errno = 0;
    if (!t.open())
        throw ErroPlanilha(QStringLiteral("Não foi possível gravar em %1: %2.")
                               .arg(QDir::tempPath(), MotivoErroArquivo(errno, t.errorString())));
    return t.fileName();
}

bool AbrePlanilha(const QString& caminho)
{
    if (abridor())
        return abridor()(caminho);
    return AbreNoDesktop(caminho);
}

void defineAbridorPlanilha(std::function<bool(const QString&)> a)
{
    abridor() = std::move(a);
}

QString ComExtensaoPlanilha(const QString& caminho)
{
    // "a.xlsx" stays as it is, "a.XLS" becomes "a.xlsx", and "a.txt" becomes "a.txt.xlsx".
    if (caminho.isEmpty() || caminho.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return caminho;
    if (caminho.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return caminho.chopped(4) + QStringLiteral(".xlsx");
    return caminho + QStringLiteral(".xlsx");
}

} // namespace vivez
