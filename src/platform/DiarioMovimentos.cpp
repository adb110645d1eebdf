#include "platform/DiarioMovimentos.h"

#include "platform/TextoAnsi.h"
#include "platform/TextosPasta.h"
#include "platform/TravaPasta.h"

#include <QRegularExpression>

#include <cerrno>

namespace vivez {

namespace {

const QString PrefixoDiario = QStringLiteral(".vivez-diario-");
const QString Lista = QStringLiteral(".lista");
// The list as it is written, before it takes its name in one step: a list
// under its name is whole. A journal holding nothing but it was made by a
// run killed before its first move.
const QString ListaNova = QStringLiteral(".lista.nova");
// The list once every file is in and on the disk: nothing to put back, the
// earlier files may go.
const QString ListaFeita = QStringLiteral(".feita");
const QString CabecalhoLista = QStringLiteral("vivez-movimentos");
const QString Guardados = QStringLiteral(".vivez-guardados");
// Far more than the list of any run.
constexpr qint64 TamanhoMaximoLista = 1 << 20;

// One file of a move-in: its name, the digest of the run's file that goes in
// under it, and whether an earlier file of that name was set aside.
struct Movimento {
    QString nome;
    QByteArray resumo;
    bool anterior = false;
};

QByteArray textoLista(const QList<Movimento>& movimentos)
{
    QByteArray texto = CabecalhoLista.toUtf8() + '\n';
    for (const Movimento& m : movimentos)
        texto += m.nome.toUtf8() + '\t' + m.resumo + '\t' + (m.anterior ? '1' : '0') + '\n';
    return texto;
}

// Reads a list of moves as anyone may have written it; none when a line
// fails the checks (a name that is not a plain file name, twice the same
// name, a digest or mark out of shape, a last line cut short).
std::optional<QList<Movimento>> leLista(const QByteArray& texto)
{
    static const QRegularExpression Digesto(QStringLiteral("^[0-9a-f]{64}$"));
    QList<QByteArray> linhas = texto.split('\n');
    if (linhas.size() < 2 || linhas.takeLast() != QByteArray() || linhas.takeFirst() != CabecalhoLista.toUtf8())
        return std::nullopt;
    QList<Movimento> movimentos;
    QSet<QString> nomes;
    for (const QByteArray& linha : std::as_const(linhas)) {
        const QList<QByteArray> campos = linha.split('\t');
        if (campos.size() != 3)
            return std::nullopt;
        Movimento m{QString::fromUtf8(campos.at(0)), campos.at(1), campos.at(2) == "1"};
        if (!NomeSimples(m.nome) || nomes.contains(m.nome) || !Digesto.match(QLatin1String(m.resumo)).hasMatch()
            || (campos.at(2) != "0" && campos.at(2) != "1"))
            return std::nullopt;
        nomes.insert(m.nome);
        movimentos << m;
    }
    return movimentos;
}

QStringList nomesDe(const QList<Movimento>& movimentos)
{
    QStringList nomes;
    for (const Movimento& m : movimentos)
        nomes << m.nome;
    return nomes;
}

// The permissions of a file made in the folder `pasta`: whoever may write it
// may read the file.
mode_t modoArquivo(const PastaAberta& pasta)
{
    return (pasta.permissoes() & 0666) | 0600;
}

// The target's folder of kept copies, made where it is missing.
PastaAberta pastaGuardados(const PastaAberta& destino, QString* motivo)
{
    if (!destino.existe(Guardados))
        destino.criaPasta(Guardados, (destino.permissoes() & 0777) | 0700, motivo);
    PastaAberta guardados(destino, Guardados);
    if (!guardados.ok())
        *motivo = MotivoErroArquivo(guardados.erro());
    return guardados;
}

// Keeps the file `nome` of `diario` in the target's folder of kept copies,
// under its name, or with a number after it where a copy of that name is
// kept already.
bool guarda(const PastaAberta& diario, const PastaAberta& guardados, const QString& nome, QString* motivo)
{
    for (int n = 0; n < 1000; ++n) {
        const QString alvo = n == 0 ? nome : QStringLiteral("%1.%2").arg(nome).arg(n);
        if (diario.renomeiaSemSubstituir(nome, guardados, alvo, motivo))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// How one name was put back.
enum class Volta { Feita, Falhou, Guardada };

// Puts the name `m` of the target back as it was before the move: the
// earlier file (when set aside in `diario`) over the run's own file, or the
// run's file removed where there was none. Only over the run's own file, or
// nothing: where the target holds another file (changed by hand since), it
// stays and the earlier copy is kept in the folder of kept copies. Works
// from any point of the move or of an earlier put-back.
Volta devolve(const PastaAberta& destino, const PastaAberta& diario, const Movimento& m, PastaAberta& guardados,
              QString* motivo)
{
    const auto copia = diario.estado(m.nome);
    if (!m.anterior || !copia) {
        // Never set aside, or back already: only a file of the run may go.
        if (m.anterior)
            return Volta::Feita;
        const auto atual = destino.resumo(m.nome, motivo);
        if (!atual)
            return motivo->isEmpty() ? Volta::Feita : Volta::Falhou;
        return *atual != m.resumo || destino.remove(m.nome, motivo) ? Volta::Feita : Volta::Falhou;
    }
    if (!S_ISREG(copia->st_mode)) {
        *motivo = MotivoErroArquivo(EINVAL, QStringLiteral("não é um arquivo"));
        return Volta::Falhou;
    }
    const auto alvo = destino.estado(m.nome);
    if (alvo && alvo->st_dev == copia->st_dev && alvo->st_ino == copia->st_ino)
        return diario.remove(m.nome, motivo) ? Volta::Feita : Volta::Falhou;   // linked aside, not replaced yet
    const auto atual = destino.resumo(m.nome, motivo);
    if (!atual && !motivo->isEmpty())
        return Volta::Falhou;
    if (!alvo || (atual && *atual == m.resumo))
        return diario.renomeia(m.nome, destino, m.nome, motivo) ? Volta::Feita : Volta::Falhou;
    // Another file: the same bytes as the earlier one (put back by hand), or not.
    const auto anterior = diario.resumo(m.nome, motivo);
    if (!anterior)
        return Volta::Falhou;
    if (atual && *atual == *anterior)
        return diario.remove(m.nome, motivo) ? Volta::Feita : Volta::Falhou;
    if (!guardados.ok())
        guardados = pastaGuardados(destino, motivo);
    return guardados.ok() && guarda(diario, guardados, m.nome, motivo) ? Volta::Guardada : Volta::Falhou;
}

// What putting a target back left.
struct Devolucao {
    QStringList falhas;      // "name: why" of each name not as it was
    QStringList guardados;   // names whose earlier files were kept
    bool ok() const { return falhas.isEmpty(); }
};

// Removes the journal `nome` of `destino` once nothing in it is needed (its
// list marked done, or never whole): the earlier files its list names, then
// the list, then the folder.
void removeDiario(const PastaAberta& destino, const PastaAberta& diario, const QString& nome,
                  const QList<Movimento>& movimentos)
{
    QString motivo;
    for (const Movimento& m : movimentos)
        if (diario.ehArquivo(m.nome))
            diario.remove(m.nome, &motivo);
    for (const QString& lista : {ListaFeita, Lista, ListaNova})
        diario.remove(lista, &motivo);
    if (destino.removePasta(nome))
        destino.forca(&motivo);
}

// Marks the list of the journal `diario` done, on the disk: from then on
// nothing of it is put back.
bool marcaFeita(const PastaAberta& diario, QString* motivo)
{
    return diario.renomeia(Lista, diario, ListaFeita, motivo) && diario.forca(motivo);
}

// Puts the target back as it was before the moves of the journal `nome`, the
// last first; then, every name being back, forces the moves back, and the
// kept copies, to the disk before the list is marked done and the journal
// goes. Else the journal stays, for another try.
Devolucao desfaz(const PastaAberta& destino, const PastaAberta& diario, const QString& nome,
                 const QList<Movimento>& movimentos)
{
    Devolucao d;
    PastaAberta guardados;
    QString motivo;
    for (auto it = movimentos.crbegin(); it != movimentos.crend(); ++it) {
        switch (devolve(destino, diario, *it, guardados, &motivo)) {
        case Volta::Feita:
            break;
        case Volta::Guardada:
            d.guardados.prepend(it->nome);
            break;
        case Volta::Falhou:
            d.falhas << QStringLiteral("%1: %2").arg(it->nome, motivo);
        }
    }
    // All is back: the journal goes once that is on the disk, else it stays
    // for the next run, which finds it so.
    if (d.ok() && destino.forca(&motivo) && (!guardados.ok() || guardados.forca(&motivo)) && diario.forca(&motivo)
        && marcaFeita(diario, &motivo))
        removeDiario(destino, diario, nome, movimentos);
    return d;
}

// The earlier files that wait in the journal `diario`.
bool temAnteriores(const PastaAberta& diario, const QList<Movimento>& movimentos)
{
    for (const Movimento& m : movimentos)
        if (m.anterior && diario.existe(m.nome))
            return true;
    return false;
}

// The names of a killed run's moves that the target does not hold as before,
// or may not: the run's file is there, or its earlier one set aside, or the
// file there cannot be read.
QStringList foraDoLugar(const PastaAberta& destino, const PastaAberta& diario, const QList<Movimento>& movimentos)
{
    QStringList nomes;
    QString motivo;
    for (const Movimento& m : movimentos) {
        const auto copia = m.anterior ? diario.estado(m.nome) : std::nullopt;
        const auto alvo = destino.estado(m.nome);
        const bool separada = copia && !(alvo && alvo->st_dev == copia->st_dev && alvo->st_ino == copia->st_ino);
        const auto atual = destino.resumo(m.nome, &motivo);
        if (separada || (atual && *atual == m.resumo) || !motivo.isEmpty())
            nomes << m.nome;
    }
    return nomes;
}

// The user who owns the entry `nome` of `pasta`.
QString dono(const PastaAberta& pasta, const QString& nome)
{
    const auto s = pasta.estado(nome);
    return s ? NomeDoUsuario(s->st_uid) : QString();
}

} // namespace

Sobras DesfazSobras(const PastaAberta& destino)
{
    static const QRegularExpression NomeDiario(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(PrefixoDiario) + QStringLiteral("[A-Za-z0-9]{6}")));
    Sobras sobras;
    for (const QString& nome : destino.entradas()) {
        const auto estado = destino.estado(nome);
        if (!NomeDiario.match(nome).hasMatch() || !estado || !S_ISDIR(estado->st_mode))
            continue;
        const PastaAberta diario(destino, nome);
        if (!diario.ok()) {
            sobras.desconhecida = true;
            sobras.pendentes << TextoDiarioIlegivel(diario.caminho(), dono(destino, nome), destino.caminho());
            continue;
        }
        QString motivo;
        const QString lista = diario.existe(Lista) ? Lista : diario.existe(ListaFeita) ? ListaFeita : QString();
        if (lista.isEmpty()) {
            if (diario.entradas() == QStringList{ListaNova})
                removeDiario(destino, diario, nome, {});   // its run killed before its list was whole
            continue;   // else not known as a journal by what it holds: left alone
        }
        const auto texto = diario.le(lista, TamanhoMaximoLista, &motivo);
        const auto movimentos = texto ? leLista(*texto) : std::nullopt;
        if (!movimentos) {
            sobras.pendentes << (texto || motivo.isEmpty() ? TextoListaNaoConfere(diario.caminho())
                                                           : TextoNaoDesfez(diario.caminho(), motivo, {}));
            if (!texto && !motivo.isEmpty())
                sobras.desconhecida = true;
            continue;
        }
        if (lista == ListaFeita) {
            removeDiario(destino, diario, nome, *movimentos);   // every file went in
            continue;
        }
        const QStringList fora = foraDoLugar(destino, diario, *movimentos);
        const Devolucao d = desfaz(destino, diario, nome, *movimentos);
        if (!d.guardados.isEmpty())
            sobras.guardados << TextoGuardados(destino.caminho(), d.guardados, destino.caminho() + Guardados + QLatin1Char('/'));
        if (!d.ok()) {
            for (const Movimento& m : *movimentos)
                sobras.presos.insert(m.nome);
            sobras.pendentes << TextoNaoDesfez(
                diario.caminho(),
                TextoNaoVoltou(destino.caminho(), d.falhas, temAnteriores(diario, *movimentos) ? diario.caminho() : QString()),
                fora);
        }
    }
    return sobras;
}

FimMovimento MoveComDiario(const PastaAberta& origem, const PastaAberta& destino, const QStringList& nomes,
                           const TravaPasta& trava)
{
    FimMovimento fim;
    QString motivo;
    // What identifies each file of the run, so that only those are taken
    // back; an earlier file of each name is set aside. A folder or a link
    // of the user's under one of the names stops the move before it begins.
    QList<Movimento> movimentos;
    for (const QString& nome : nomes) {
        const auto resumo = origem.resumo(nome, &motivo);
        if (!resumo) {
            fim.erro = QStringLiteral("Não foi possível ler o arquivo %1: %2.")
                           .arg(origem.caminho() + nome, motivo.isEmpty() ? MotivoErroArquivo(ENOENT) : motivo);
            return fim;
        }
        const auto atual = destino.estado(nome);
        if (atual && !S_ISREG(atual->st_mode)) {
            fim.erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                           .arg(destino.caminho() + nome,
                                S_ISDIR(atual->st_mode) ? MotivoErroArquivo(EISDIR)
                                                        : QStringLiteral("existe um atalho com esse nome"));
            return fim;
        }
        movimentos << Movimento{nome, *resumo, atual.has_value()};
    }
    // The journal, its list whole and its entry in the target, on the disk
    // before the first move.
    QString nome = PrefixoDiario + SufixoProprio();
    for (int tentativa = 0; !destino.criaPasta(nome, (destino.permissoes() & 0777) | 0700, &motivo); ++tentativa) {
        if (errno != EEXIST || tentativa == 100) {
            nome.clear();
            break;
        }
        nome = PrefixoDiario + SufixoProprio();
    }
    PastaAberta diario(destino, nome);
    if (nome.isEmpty() || !diario.ok() || !diario.grava(ListaNova, textoLista(movimentos), modoArquivo(destino), &motivo)
        || !diario.renomeia(ListaNova, diario, Lista, &motivo) || !diario.forca(&motivo) || !destino.forca(&motivo)) {
        fim.erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(diario.caminho() + Lista, motivo);
        if (diario.ok())
            removeDiario(destino, diario, nome, {});   // nothing moved
        return fim;
    }
    // The earlier files set aside: linked where the disk can, so that the
    // target never lacks them, all at once and on the disk before any is
    // replaced.
    QString falhou;
    QSet<QString> ligados;
    for (const Movimento& m : std::as_const(movimentos))
        if (m.anterior && destino.liga(m.nome, diario, m.nome, &motivo))
            ligados.insert(m.nome);
    if (!diario.forca(&motivo))
        falhou = QStringLiteral("/");
    // Then the run's files, each one while the lock is still this run's. On a
    // disk without links, the earlier file is moved aside just before, and
    // that is on the disk before it is replaced: the target lacks one file at
    // a time.
    bool perdida = false;
    for (const Movimento& m : std::as_const(movimentos)) {
        if (!falhou.isEmpty())
            break;
        if (!trava.propria()) {
            perdida = true;
            break;
        }
        if (m.anterior && !ligados.contains(m.nome)) {
            if (!destino.renomeia(m.nome, diario, m.nome, &motivo)) {
                falhou = m.nome;
                break;
            }
            if (!diario.forca(&motivo)) {
                falhou = QStringLiteral("/");
                break;
            }
        }
        if (!origem.renomeia(m.nome, destino, m.nome, &motivo))
            falhou = m.nome;
    }
    if (perdida) {
        // Another run took the lock for this one's: it puts the target back.
        fim.comoEra = false;
        fim.erro = TextoTravaPerdida(destino.caminho(), trava.arquivo());
        return fim;
    }
    if (falhou == QStringLiteral("/")) {
        fim.erro = QStringLiteral("Não foi possível gravar no disco a pasta %1: %2.").arg(diario.caminho(), motivo);
    } else if (!falhou.isEmpty()) {
        fim.erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(destino.caminho() + falhou, motivo);
    } else if (!destino.forca(&motivo)) {
        fim.erro = QStringLiteral("Não foi possível gravar no disco a pasta %1: %2.").arg(destino.caminho(), motivo);
    } else if (!diario.renomeia(Lista, diario, ListaFeita, &motivo)) {
        fim.erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(diario.caminho() + Lista, motivo);
    } else if (!diario.forca(&motivo)) {
        fim.erro = QStringLiteral("Não foi possível gravar no disco a pasta %1: %2.").arg(diario.caminho(), motivo);
        // The list may come back as it was after a power cut, or not: it
        // takes its name again, and the moves are put back, so that either
        // way the target is as it was.
        QString nada;
        diario.renomeia(ListaFeita, diario, Lista, &nada);
    } else {
        // Every file in place, the moves and the list's end on the disk:
        // nothing to put back, even after a power cut.
        removeDiario(destino, diario, nome, movimentos);
        fim.ok = true;
        return fim;
    }
    if (!trava.propria()) {
        fim.comoEra = false;
        fim.erro += QStringLiteral("\n\n") + TextoTravaPerdida(destino.caminho(), trava.arquivo());
        return fim;
    }
    const Devolucao d = desfaz(destino, diario, nome, movimentos);
    if (!d.ok()) {
        fim.comoEra = false;
        fim.erro += QStringLiteral("\n\n")
                    + TextoNaoVoltou(destino.caminho(), d.falhas, temAnteriores(diario, movimentos) ? diario.caminho() : QString());
    }
    return fim;
}

} // namespace vivez
