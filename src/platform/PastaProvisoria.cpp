#include "platform/PastaProvisoria.h"

#include "platform/DiarioMovimentos.h"
#include "platform/TextoAnsi.h"
#include "platform/TextosPasta.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>

namespace vivez {

namespace {

const QString Prefixo = QStringLiteral(".vivez-");
// What a run's folder has after its prefix, and a file writer after the name
// of the file it writes.
const QString Sufixo = QStringLiteral("[A-Za-z0-9]{6}");
// Written in a run's folder once its lock is taken: a first line that only
// this program writes (Cabecalho, a tab and the target folder's name), then
// the names of the files the run writes there, one a line.
const QString Marca = QStringLiteral(".geracao");
const QString Cabecalho = QStringLiteral("vivez-geracao");
const QString Trava = QStringLiteral(".trava");
// In the target folder while files move in or back.
const QString TravaMovimento = QStringLiteral(".vivez-trava");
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

// The names of the files of the mark of `pasta`, when it is a run's (its
// first line is this program's, or it is empty: its run killed as it began
// to write it); none else.
std::optional<QStringList> nomesDaMarca(const PastaAberta& pasta)
{
    QString motivo;
    const auto marca = pasta.le(Marca, TamanhoMaximoMarca, &motivo);
    if (!marca)
        return std::nullopt;
    if (marca->isEmpty())
        return QStringList();
    QStringList linhas = QString::fromUtf8(*marca).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (linhas.isEmpty() || !linhas.takeFirst().startsWith(Cabecalho + QLatin1Char('\t')))
        return std::nullopt;
    return linhas;
}

// Removes the run's folder `nome` of `alvo`, open as `pasta`, whose lock
// `trava` this program holds: the run's files `nomes` (plain file names
// only, and what a writer left of them under a name of its own), then the
// mark when nothing else is left (else the folder is still known as a
// run's), the lock, and the folder.
void removePasta(const PastaAberta& alvo, const QString& nome, const PastaAberta& pasta, const QStringList& nomes,
                 TravaPasta& trava)
{
    const QStringList itens = pasta.entradas();
    QString motivo;
    for (const QString& arquivo : nomes) {
        if (!NomeSimples(arquivo))
            continue;   // not a name a run gives its files
        const QRegularExpression temporario(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(arquivo + QLatin1Char('.')) + Sufixo));
        const QStringList doArquivo = itens.filter(temporario) << arquivo;
        for (const QString& item : doArquivo)
            if (pasta.ehArquivo(item))
                pasta.remove(item, &motivo);
    }
    QStringList resto = pasta.entradas();
    resto.removeAll(Trava);
    if (resto == QStringList{Marca})
        pasta.remove(Marca, &motivo);
    trava.solta();
    if (const auto s = pasta.proprio())
        alvo.removePasta(nome, *s);
}

// Removes the folders of this user's dead runs in the target `alvo` (but
// `propria`, this run's): each taken by its lock first, which keeps a run
// that starts now out of it. Any other folder is left as it is.
void removePastasMortas(const PastaAberta& alvo, const QString& propria)
{
    static const QRegularExpression NomeRun(QRegularExpression::anchoredPattern(QRegularExpression::escape(Prefixo) + Sufixo));
    for (const QString& nome : alvo.entradas()) {
        if (nome == propria || !NomeRun.match(nome).hasMatch())
            continue;
        const PastaAberta sobra(alvo, nome);
        if (!sobra.soDoUsuario())
            continue;
        const auto nomes = nomesDaMarca(sobra);
        QStringList itens = sobra.entradas();
        itens.removeAll(Trava);
        if (!nomes && !itens.isEmpty())
            continue;   // not known as a run's by what it holds
        TravaPasta trava;
        if (trava.toma(sobra, Trava) == TravaPasta::Resultado::Tomada)
            removePasta(alvo, nome, sobra, nomes.value_or(QStringList()), trava);
    }
}

// Puts back the journals of the open target `alvo` and removes the folders
// of dead runs (but `propria`), under the target's lock of moves, which the
// caller holds.
Sobras resolve(const PastaAberta& alvo, const QString& propria)
{
    Sobras sobras = DesfazSobras(alvo);
    removePastasMortas(alvo, propria);
    return sobras;
}

} // namespace

QString PoeDeVoltaSobras(const QString& destino)
{
    const PastaAberta alvo(comBarra(limpo(destino)));
    TravaPasta movimento;
    if (!alvo.ok() || movimento.toma(alvo, TravaMovimento) != TravaPasta::Resultado::Tomada)
        return QString();
    const Sobras sobras = resolve(alvo, QString());
    return (sobras.guardados + sobras.pendentes).join(QStringLiteral("\n\n"));
}

PastaProvisoria::PastaProvisoria(const QString& destino, const QStringList& nomes) : m_nomes(nomes)
{
    m_destino = comBarra(limpo(destino));
    m_alvo = PastaAberta(m_destino);
    if (!m_alvo.ok()) {
        m_erro = QStringLiteral("Não foi possível criar uma pasta de trabalho em %1: %2.")
                     .arg(m_destino, MotivoErroArquivo(m_alvo.erro()));
        return;
    }
    // What killed runs left goes back first, which takes no room on the
    // disk; where another run moves files in now, confirma() does it.
    {
        TravaPasta movimento;
        const auto r = movimento.toma(m_alvo, TravaMovimento);
        if (r == TravaPasta::Resultado::Tomada) {
            resolveSobras();
        } else if (r != TravaPasta::Resultado::Ocupada) {
            m_erro = textoTrava(r, movimento);
            return;
        }
    }
    if (!cria())
        m_erro = QStringLiteral("Não foi possível criar uma pasta de trabalho em %1: %2.").arg(m_destino, m_erro);
}

PastaProvisoria::~PastaProvisoria()
{
    remove();
}

bool PastaProvisoria::cria()
{
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString nome = Prefixo + SufixoProprio();
        PastaAberta pasta = m_alvo.criaPasta(nome, &m_erro);
        if (!pasta.ok()) {
            // A name taken, or a folder removed before it was open by a
            // clean-up that took it, still empty, for a dead run's (unless
            // the target itself is gone): another one is made.
            const auto alvo = m_alvo.proprio();
            if (pasta.erro() == EEXIST || (pasta.erro() == ENOENT && alvo && alvo->st_nlink > 0))
                continue;
            return false;
        }
        // The lock first, then the mark. A clean-up that took the folder,
        // still empty, for a dead run's has it: another one is made.
        const auto r = m_trava.toma(pasta, Trava);
        if (r != TravaPasta::Resultado::Tomada) {
            const int erro = m_trava.erro();
            if (const auto s = pasta.proprio())
                m_alvo.removePasta(nome, *s);
            if (r == TravaPasta::Resultado::Ocupada || erro == ENOENT)
                continue;
            m_erro = MotivoErroArquivo(erro ? erro : ENOLCK);
            return false;
        }
        m_pasta = std::move(pasta);
        m_nome = nome;
        const QString marca = (QStringList{Cabecalho + QLatin1Char('\t') + QFileInfo(QDir::cleanPath(m_destino)).fileName()} + m_nomes)
                                  .join(QLatin1Char('\n'));
        if (m_pasta.grava(Marca, marca.toUtf8(), &m_erro))
            return true;
        const QString erro = m_erro;
        remove();
        m_erro = erro;
        return false;
    }
    m_erro = MotivoErroArquivo(EEXIST);
    return false;
}

void PastaProvisoria::remove()
{
    if (m_pasta.ok() && m_trava.tomada())
        removePasta(m_alvo, m_nome, m_pasta, m_nomes, m_trava);
    m_trava.solta();
    m_pasta = PastaAberta();
    m_nome.clear();
}

QString PastaProvisoria::textoTrava(TravaPasta::Resultado r, const TravaPasta& trava) const
{
    switch (r) {
    case TravaPasta::Resultado::Tomada:
        return QString();
    case TravaPasta::Resultado::Ocupada:
        return TextoPastaOcupada(m_destino);
    case TravaPasta::Resultado::NaoEhTrava:
        return TextoNaoEhTrava(m_destino, trava.arquivo(), TextoOQueE(trava.ocupante()));
    case TravaPasta::Resultado::SemTravas:
        return TextoSemTravas(m_destino);
    case TravaPasta::Resultado::Falhou:
        break;
    }
    if (!trava.dono().isEmpty())
        return QStringLiteral("Não foi possível gravar na pasta %1: a trava %2 é do usuário %3 e esta geração não tem "
                              "permissão para gravá-la.")
            .arg(m_destino, trava.arquivo(), trava.dono());
    return QStringLiteral("Não foi possível gravar na pasta %1: %2.").arg(m_destino, MotivoErroArquivo(trava.erro()));
}

bool PastaProvisoria::resolveSobras()
{
    const Sobras sobras = resolve(m_alvo, m_nome);
    m_guardados += sobras.guardados;
    m_pendentes = sobras.pendentes;
    m_alterados += sobras.alterados;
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
    if (!ok())
        return false;
    // No other run moves files into the target, or back, meanwhile. Where
    // another run's moves hold it, the target may hold part of its files.
    TravaPasta movimento;
    const auto r = movimento.toma(m_alvo, TravaMovimento, EsperaMovimentoMs);
    if (r != TravaPasta::Resultado::Tomada) {
        m_erro = textoTrava(r, movimento);
        if (r == TravaPasta::Resultado::Ocupada) {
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
    // A file changed by hand after a killed run is kept before this run
    // replaces it.
    QStringList alterados;
    for (const QString& nome : std::as_const(m_nomes))
        if (m_alterados.contains(nome))
            alterados << nome;
    if (!alterados.isEmpty()) {
        bool guardados = false;
        const QString texto = GuardaAlterados(m_alvo, alterados, &guardados);
        if (!guardados) {
            m_erro = texto;
            return false;
        }
        if (!texto.isEmpty())
            m_guardados << texto;
        m_alterados.clear();
    }
    const FimMovimento fim = MoveComDiario(m_pasta, m_alvo, m_nomes);
    m_erro = fim.erro;
    m_destinoComoEra = fim.comoEra;
    return fim.ok;
}

} // namespace vivez
