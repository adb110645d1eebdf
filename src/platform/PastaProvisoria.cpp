#include "platform/PastaProvisoria.h"

#include "platform/DiarioMovimentos.h"
#include "platform/PastaAberta.h"
#include "platform/TextoAnsi.h"
#include "platform/TextosPasta.h"
#include "platform/TravaPasta.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace vivez {

namespace {

const QString Prefixo = QStringLiteral(".vivez-");
// What QTemporaryDir puts in place of "XXXXXX", a file writer after the name
// of the file it writes, and a broken lock's name after its own.
const QString Sufixo = QStringLiteral("[A-Za-z0-9]{6}");
// Written in a run's folder once its lock is taken: a first line that only
// this program writes (Cabecalho, a tab and the target folder's name), then
// the names of the files the run writes there, one a line.
const QString Marca = QStringLiteral(".geracao");
const QString Cabecalho = QStringLiteral("vivez-geracao");
const QString Trava = QStringLiteral(".trava");
// In the target folder while files move in or back.
const QString TravaMovimento = QStringLiteral(".vivez-trava");
const QString Relogio = QLatin1String(NomeRelogio);
// Far more than the mark of any run.
constexpr qint64 TamanhoMaximoMarca = 1 << 20;

// How long a run waits for another one's moves into the same folder.
constexpr int EsperaMovimentoMs = 10000;

// The folder itself, without the final "/", by its real path.
QString limpo(const QString& pasta)
{
    const QFileInfo info(pasta);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
}

QString comBarra(const QString& pasta)
{
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

// Whether a file moves from `a` into `b` in one step: the same mount of the
// same disk (a bind mount of the folder is another mount, which a rename
// does not cross).
bool mesmaMontagem(const QString& a, const QString& b)
{
    struct statx sa {}, sb {};
    const unsigned int pedido = STATX_INO | STATX_MNT_ID;
    if (::statx(AT_FDCWD, QFile::encodeName(a).constData(), 0, pedido, &sa) != 0
        || ::statx(AT_FDCWD, QFile::encodeName(b).constData(), 0, pedido, &sb) != 0)
        return false;
    if (sa.stx_dev_major != sb.stx_dev_major || sa.stx_dev_minor != sb.stx_dev_minor)
        return false;
    return !(sa.stx_mask & sb.stx_mask & STATX_MNT_ID) || sa.stx_mnt_id == sb.stx_mnt_id;
}

// Takes `trava`, the lock of the target folder `destino` that keeps the moves
// of two runs apart, waiting `ms` for another run's; false with why.
bool travaMovimento(TravaPasta& trava, const QString& destino, int ms, QString* erro)
{
    switch (trava.espera(ms)) {
    case TravaPasta::Resultado::Tomada:
        return true;
    case TravaPasta::Resultado::Falhou:
        *erro = QStringLiteral("Não foi possível gravar na pasta %1: %2.").arg(destino, MotivoErroArquivo(trava.erro()));
        return false;
    case TravaPasta::Resultado::Ocupada:
        break;
    }
    *erro = TextoPastaOcupada(destino, trava.renovada(), trava.livreEm(), trava.arquivo(), trava.dono());
    return false;
}

// The files a run writes under a name of its own beside `nome` (a writer's
// temporary file, a broken lock, a clock probe), among `itens`.
QStringList temporarios(const QString& nome, const QStringList& itens)
{
    const QRegularExpression temporario(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(nome + QLatin1Char('.')) + Sufixo));
    return itens.filter(temporario);
}

// Removes the files `itens` of `pasta` that a run made under names of its
// own (a broken lock, a file of the disk's clock) once they are a dead run's.
void removeMortos(const PastaAberta& pasta, const QStringList& itens)
{
    if (itens.isEmpty())
        return;
    const auto agora = AgoraNoDisco(pasta.caminho());
    QString motivo;
    for (const QString& item : itens)
        if (pasta.ehArquivo(item) && TravaMorta(pasta.caminho() + item, agora))
            pasta.remove(item, &motivo);
}

// The names of the files of the mark of `pasta`, when it is a run's (its
// first line is this program's); none else.
std::optional<QStringList> nomesDaMarca(const PastaAberta& pasta)
{
    QString motivo;
    const auto marca = pasta.le(Marca, TamanhoMaximoMarca, &motivo);
    if (!marca)
        return std::nullopt;
    QStringList linhas = QString::fromUtf8(*marca).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (linhas.isEmpty() || !linhas.takeFirst().startsWith(Cabecalho + QLatin1Char('\t')))
        return std::nullopt;
    return linhas;
}

// Removes what a run writes in its folder `pasta`, whose lock `trava` this
// program holds, by name: the run's files `nomes` (plain file names only,
// and what a writer left of them under a name of its own), broken locks and
// clock probes; then the lock; then the mark (the run's, or one left empty
// as its run began) and the folder, when nothing else is in it (else the
// mark stays: the folder is still known as a run's).
void removePasta(const QString& caminho, const QStringList& nomes, TravaPasta& trava)
{
    const PastaAberta pasta(caminho);
    if (pasta.ok()) {
        const QStringList itens = pasta.entradas();
        QString motivo;
        for (const QString& nome : nomes) {
            if (!NomeSimples(nome))
                continue;   // not a name a run gives its files
            if (pasta.ehArquivo(nome))
                pasta.remove(nome, &motivo);
            for (const QString& item : temporarios(nome, itens))
                if (pasta.ehArquivo(item))
                    pasta.remove(item, &motivo);
        }
        removeMortos(pasta, temporarios(Trava, itens) + temporarios(Relogio, itens));
    }
    trava.solta();
    if (!pasta.ok())
        return;
    QString motivo;
    const QStringList resto = pasta.entradas();
    const auto marca = pasta.estado(Marca);
    if (resto == QStringList{Marca} && (nomesDaMarca(pasta) || (marca && S_ISREG(marca->st_mode) && marca->st_size == 0)))
        pasta.remove(Marca, &motivo);   // its run's, or left empty as its run began
    QDir().rmdir(QDir::cleanPath(caminho));
}

// Removes the folders of runs in `pasta` whose names match `padrao` (but
// `propria`, a run's own) that are a run's by their mark or lock, and whose
// run is dead: taking its lock first keeps a run that starts now out of it.
// A folder whose lock is alive is left alone; one with no lock file (its run
// killed as it ended) or whose lock is a dead run's is not. Any other folder
// is left as it is.
void removePastasMortas(const QString& pasta, const QString& padrao, const QString& propria)
{
    const QRegularExpression nomeRun(QRegularExpression::anchoredPattern(padrao));
    const PastaAberta onde(pasta);
    for (const QString& nome : onde.entradas()) {
        const auto estado = onde.estado(nome);
        if (!nomeRun.match(nome).hasMatch() || !estado || !S_ISDIR(estado->st_mode))
            continue;
        const QString caminho = onde.caminho() + nome + QLatin1Char('/');
        if (caminho == propria)
            continue;
        const PastaAberta sobra(onde, nome);
        const auto nomes = nomesDaMarca(sobra);
        if (!nomes && !TravaDoPrograma(caminho + Trava))
            continue;   // not known as a run's by what it holds
        TravaPasta trava(caminho + Trava);
        if (trava.tenta() == TravaPasta::Resultado::Tomada)
            removePasta(caminho, nomes.value_or(QStringList()), trava);
    }
}

// The permissions of the folder `modelo`, for the folder `pasta` of a run's
// own: another user who may write the target may remove it once its run is
// dead. Its owner always has all of them.
void permissoesDe(const QString& pasta, const QString& modelo)
{
    struct stat s {};
    if (::stat(QFile::encodeName(modelo).constData(), &s) == 0)
        ::chmod(QFile::encodeName(pasta).constData(), (s.st_mode & 07777 & ~S_ISUID & ~S_ISGID) | S_IRWXU);
}

} // namespace

PastaProvisoria::PastaProvisoria(const QString& destino, const QStringList& nomes) : m_nomes(nomes)
{
    const QString alvo = limpo(destino);
    m_destino = comBarra(alvo);
    const QFileInfo info(alvo);
    // Beside the target when that folder is on the same mount; else inside it.
    if (alvo != QLatin1String("/")
        && cria(info.absolutePath() + QLatin1Char('/') + Prefixo + info.fileName() + QStringLiteral("-XXXXXX"))) {
        if (mesmaMontagem(m_caminho, alvo))
            return;
        remove();
    }
    m_erro.clear();
    if (!cria(m_destino + Prefixo + QStringLiteral("XXXXXX")))
        m_erro = QStringLiteral("Não foi possível criar uma pasta de trabalho em %1: %2.").arg(m_destino, m_erro);
}

PastaProvisoria::~PastaProvisoria()
{
    remove();
}

bool PastaProvisoria::cria(const QString& modelo)
{
    errno = 0;
    QTemporaryDir t(modelo);
    if (!t.isValid()) {
        m_erro = MotivoErroArquivo(errno, t.errorString());
        return false;
    }
    t.setAutoRemove(false);
    const QString pasta = t.path() + QLatin1Char('/');
    // The lock first, then the mark: from the lock on, a clean-up leaves the
    // folder alone whatever it holds yet; before it the folder is empty, and
    // no clean-up takes an empty folder for a run's.
    auto trava = std::make_unique<TravaPasta>(pasta + Trava);
    if (trava->tenta() != TravaPasta::Resultado::Tomada) {
        m_erro = MotivoErroArquivo(trava->erro() ? trava->erro() : EBUSY);
        QDir().rmdir(t.path());
        return false;
    }
    permissoesDe(pasta, m_destino);
    m_caminho = pasta;
    m_trava = std::move(trava);
    const QString marca = (QStringList{Cabecalho + QLatin1Char('\t') + QFileInfo(QDir::cleanPath(m_destino)).fileName()} + m_nomes)
                              .join(QLatin1Char('\n'));
    const PastaAberta propria(pasta);
    if (propria.grava(Marca, marca.toUtf8(), 0644, &m_erro))
        return true;
    const QString erro = m_erro;
    remove();
    m_erro = erro;
    return false;
}

void PastaProvisoria::remove()
{
    if (!m_caminho.isEmpty() && m_trava)
        removePasta(m_caminho, m_nomes, *m_trava);
    m_trava.reset();
    m_caminho.clear();
}

void PastaProvisoria::limpaSobras()
{
    // Only where no other run moves files in now: else the moves wait for
    // confirma(), which waits for that run.
    TravaPasta movimento(m_destino + TravaMovimento);
    if (ok() && movimento.tenta() == TravaPasta::Resultado::Tomada)
        resolveSobras();
}

bool PastaProvisoria::resolveSobras()
{
    const Sobras sobras = DesfazSobras(PastaAberta(m_destino));
    m_guardados += sobras.guardados;
    m_pendentes = sobras.pendentes;
    const QString alvo = QDir::cleanPath(m_destino);
    // Beside the target, those of any target: a folder renamed since leaves
    // its runs' folders under its earlier name.
    if (alvo != QLatin1String("/"))
        removePastasMortas(QFileInfo(alvo).absolutePath(), QRegularExpression::escape(Prefixo) + QStringLiteral(".+-") + Sufixo,
                           m_caminho);
    removePastasMortas(alvo, QRegularExpression::escape(Prefixo) + Sufixo, m_caminho);
    const PastaAberta destino(m_destino);
    removeMortos(destino, temporarios(TravaMovimento, destino.entradas()) + temporarios(Relogio, destino.entradas()));
    bool presos = sobras.desconhecida;
    for (const QString& nome : std::as_const(m_nomes))
        presos = presos || sobras.presos.contains(nome);
    return presos;
}

QString PastaProvisoria::aviso() const
{
    return (m_guardados + m_pendentes).join(QStringLiteral("\n\n"));
}

bool PastaProvisoria::confirma()
{
    m_destinoComoEra = true;
    // No other run moves files into the target, or back, meanwhile. Where
    // another run's moves hold it, the target may hold part of its files.
    TravaPasta movimento(m_destino + TravaMovimento);
    if (!travaMovimento(movimento, m_destino, EsperaMovimentoMs, &m_erro)) {
        if (movimento.erro() == 0) {
            m_destinoComoEra = false;
            m_erro += QStringLiteral(" Nenhum arquivo desta geração foi gravado nela.");
        }
        return false;
    }
    // What runs killed as they moved their files in left is put back first;
    // what cannot be is said, and no file goes in over a name a leftover may
    // still put back, so that no put-back ever undoes this run.
    if (resolveSobras()) {
        m_erro = m_pendentes.join(QStringLiteral("\n\n"));
        m_pendentes.clear();
        return false;
    }
    const PastaAberta destino(m_destino);
    const PastaAberta origem(m_caminho);
    if (!destino.ok() || !origem.ok()) {
        const QString pasta = destino.ok() ? m_caminho : m_destino;
        m_erro = QStringLiteral("Não foi possível gravar na pasta %1: %2.")
                     .arg(pasta, MotivoErroArquivo(destino.ok() ? origem.erro() : destino.erro()));
        return false;
    }
    const FimMovimento fim = MoveComDiario(origem, destino, m_nomes, movimento);
    m_erro = fim.erro;
    m_destinoComoEra = fim.comoEra;
    return fim.ok;
}

} // namespace vivez
