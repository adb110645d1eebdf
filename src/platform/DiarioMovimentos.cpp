#include "platform/DiarioMovimentos.h"

#include "platform/TextoAnsi.h"
#include "platform/TextosPasta.h"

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
// The list while a put-back runs: an earlier file no longer in the journal
// went back (or to the folder of kept copies).
const QString ListaVolta = QStringLiteral(".volta");
// The list once every file is in (or back) and on the disk: nothing to put
// back, the earlier files may go.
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

// A step that failed, and what the user is told of it.
struct Falha {
    enum class Onde { Nenhuma, Arquivo, Disco };
    Onde onde = Onde::Nenhuma;
    QString caminho;   // the file not written, or the folder not forced to the disk
    QString motivo;

    static Falha arquivo(const QString& caminho, const QString& motivo) { return {Onde::Arquivo, caminho, motivo}; }
    static Falha disco(const PastaAberta& pasta, const QString& motivo) { return {Onde::Disco, pasta.caminho(), motivo}; }
    explicit operator bool() const { return onde != Onde::Nenhuma; }
    QString texto() const
    {
        return (onde == Onde::Disco ? QStringLiteral("Não foi possível gravar no disco a pasta %1: %2.")
                                    : QStringLiteral("Não foi possível gravar o arquivo %1: %2."))
            .arg(caminho, motivo);
    }
};

// Writes the list of `diario` whole under its name, on the disk.
Falha gravaLista(const PastaAberta& diario, const QList<Movimento>& movimentos)
{
    QString motivo;
    if (diario.existe(ListaNova))
        diario.remove(ListaNova, &motivo);   // what a failed write left
    if (!diario.grava(ListaNova, textoLista(movimentos), &motivo) || !diario.renomeia(ListaNova, diario, Lista, &motivo))
        return Falha::arquivo(diario.caminho() + Lista, motivo);
    return diario.forca(&motivo) ? Falha() : Falha::disco(diario, motivo);
}

// Marks the list `lista` of `diario` done, on the disk: from then on nothing
// of it is put back. On a failure the list keeps its name, so that the moves
// are put back.
Falha marcaFeita(const PastaAberta& diario, const QString& lista)
{
    QString motivo;
    if (!diario.renomeia(lista, diario, ListaFeita, &motivo))
        return Falha::arquivo(diario.caminho() + lista, motivo);
    if (diario.forca(&motivo))
        return Falha();
    // It may come back as it was after a power cut, or not: it takes its
    // name again, so that either way the target ends as it was.
    QString nada;
    diario.renomeia(ListaFeita, diario, lista, &nada);
    return Falha::disco(diario, motivo);
}

// The target's folder of kept copies, made where it is missing; one that is
// not the running user's alone, or not a folder, is not used (not ok(), with
// why).
PastaAberta pastaGuardados(const PastaAberta& destino, QString* motivo)
{
    if (!destino.existe(Guardados))
        return destino.criaPasta(Guardados, motivo);
    PastaAberta guardados(destino, Guardados);
    const auto s = guardados.proprio();
    if (!s) {
        *motivo = guardados.erro() == ELOOP || guardados.erro() == ENOTDIR
                      ? QStringLiteral("%1 não é uma pasta").arg(guardados.caminho())
                      : MotivoErroArquivo(guardados.erro());
        return PastaAberta();
    }
    if (!guardados.soDoUsuario()) {
        *motivo = s->st_uid != ::geteuid() ? QStringLiteral("a pasta %1 é do usuário %2").arg(guardados.caminho(), NomeDoUsuario(s->st_uid))
                                           : QStringLiteral("outros usuários podem alterar a pasta %1").arg(guardados.caminho());
        return PastaAberta();
    }
    return guardados;
}

// Keeps the file `nome` of `de` in the folder of kept copies, under its name
// or with a number after it where a copy of that name is kept already: moved
// there, or (`copia`) copied. The name it got there; empty with why.
QString guarda(const PastaAberta& de, const PastaAberta& guardados, const QString& nome, bool copia, QString* motivo)
{
    for (int n = 0; n < 1000; ++n) {
        const QString alvo = n == 0 ? nome : QStringLiteral("%1.%2").arg(nome).arg(n);
        if (copia ? de.copia(nome, guardados, alvo, motivo) : de.renomeiaSemSubstituir(nome, guardados, alvo, motivo))
            return alvo;
        if (errno != EEXIST)
            return QString();
    }
    *motivo = MotivoErroArquivo(EEXIST);
    return QString();
}

// How one name was put back.
enum class Volta {
    // The name is as it was before the move: its earlier file in place (its
    // copy, if any, goes with the journal), or, for a name that was new,
    // nothing of the run's there.
    Feita,
    // The target holds a file changed by hand since, left as it is; its
    // earlier file went to the folder of kept copies.
    Guardada,
    // Not as it was: `motivo` says why.
    Falhou,
};

// Whether the name `m`, set aside by its list but whose earlier file is not
// in the journal `diario`, before any put-back, is not as it was (`motivo`
// says why); else the earlier file was never set aside, and the target
// still holds it. `alcancado`: the move went past it (a later name's earlier
// file is in the journal; each is set aside in the list's order), so that
// the run's own file may be there: a file with the run's bytes is then the
// run's. Else such a file is the earlier one, as when a month is made again
// over an unchanged one.
bool anteriorPerdido(const PastaAberta& destino, const PastaAberta& diario, const Movimento& m, bool alcancado,
                     QString* motivo)
{
    const auto atual = destino.resumo(m.nome, motivo);
    if (!atual && !motivo->isEmpty())
        return true;
    if (atual && (*atual != m.resumo || !alcancado))
        return false;
    *motivo = QStringLiteral("o arquivo que estava no lugar dele não está em %1").arg(diario.caminho());
    return true;
}

// The names of `movimentos` set aside by the list whose earlier file is not
// in the journal `diario` though a later one's is: the move went past them.
QSet<QString> alcancados(const PastaAberta& diario, const QList<Movimento>& movimentos)
{
    QSet<QString> nomes;
    bool depois = false;
    for (auto it = movimentos.crbegin(); it != movimentos.crend(); ++it) {
        if (!it->anterior)
            continue;
        if (diario.existe(it->nome))
            depois = true;
        else if (depois)
            nomes.insert(it->nome);
    }
    return nomes;
}

// Puts the name `m` of the target back as it was before the move: the
// earlier file (when set aside in `diario`) over the run's own file, or the
// run's file removed where there was none. Only over the run's own file, or
// nothing: where the target holds another file (changed by hand since), it
// stays and the earlier copy is kept in the folder of kept copies
// (`guardadoComo` its name there). The list is under its put-back's name:
// an earlier file no longer in the journal went back. Works from any point
// of the move or of an earlier put-back.
Volta devolve(const PastaAberta& destino, const PastaAberta& diario, const Movimento& m, PastaAberta& guardados,
              QString* guardadoComo, QString* motivo)
{
    motivo->clear();
    if (!m.anterior) {
        // Only a file of the run may go.
        const auto atual = destino.resumo(m.nome, motivo);
        if (!atual)
            return motivo->isEmpty() ? Volta::Feita : Volta::Falhou;
        return *atual != m.resumo || destino.remove(m.nome, motivo) ? Volta::Feita : Volta::Falhou;
    }
    const auto copia = diario.estado(m.nome);
    if (!copia)
        return Volta::Feita;   // it went back, or to the kept copies, in this put-back or an earlier one
    if (!S_ISREG(copia->st_mode)) {
        *motivo = QStringLiteral("o que está em %1 no lugar dele não é um arquivo").arg(diario.caminho() + m.nome);
        return Volta::Falhou;
    }
    const auto alvo = destino.estado(m.nome);
    if (alvo && MesmoArquivo(*alvo, *copia))
        return Volta::Feita;   // linked aside, not replaced yet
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
        return Volta::Feita;
    if (!guardados.ok())
        guardados = pastaGuardados(destino, motivo);
    if (!guardados.ok())
        return Volta::Falhou;
    *guardadoComo = guarda(diario, guardados, m.nome, false, motivo);
    return guardadoComo->isEmpty() ? Volta::Falhou : Volta::Guardada;
}

// What putting a target back left.
struct Devolucao {
    QStringList falhas;      // "name: why" of each name not as it was
    QStringList alterados;   // names changed by hand since, left as they are
    QStringList copias;      // where the earlier file of each of those was kept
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
    for (const QString& lista : {ListaFeita, ListaVolta, Lista, ListaNova})
        if (diario.existe(lista))
            diario.remove(lista, &motivo);
    const auto proprio = diario.proprio();
    if (proprio && destino.removePasta(nome, *proprio))
        destino.forca(&motivo);
}

// Puts the target back as it was before the moves of the journal `nome`
// (its list named `lista`), the last first; then, every name being back,
// forces the moves back, and the kept copies, to the disk before the list is
// marked done and the journal goes. Else the journal stays, for another try.
Devolucao desfaz(const PastaAberta& destino, const PastaAberta& diario, const QString& nome, const QString& lista,
                 const QList<Movimento>& movimentos)
{
    Devolucao d;
    QString motivo;
    // An earlier file missing already (before any put-back) leaves all as it
    // is: which names the move went past shows only while the others wait in
    // the journal. Else the list is renamed as the put-back begins: from then
    // on a missing one is back.
    const bool emVolta = lista == ListaVolta;
    if (!emVolta) {
        const QSet<QString> alcancado = alcancados(diario, movimentos);
        for (const Movimento& m : movimentos)
            if (m.anterior && !diario.existe(m.nome) && anteriorPerdido(destino, diario, m, alcancado.contains(m.nome), &motivo))
                d.falhas << QStringLiteral("%1: %2").arg(m.nome, motivo);
        if (!d.ok())
            return d;
        if (!diario.renomeia(Lista, diario, ListaVolta, &motivo) || !diario.forca(&motivo)) {
            d.falhas << QStringLiteral("%1: %2").arg(diario.caminho() + Lista, motivo);
            return d;
        }
    }
    PastaAberta guardados;
    for (auto it = movimentos.crbegin(); it != movimentos.crend(); ++it) {
        QString como;
        switch (devolve(destino, diario, *it, guardados, &como, &motivo)) {
        case Volta::Feita:
            break;
        case Volta::Guardada:
            d.alterados.prepend(it->nome);
            d.copias.prepend(guardados.caminho() + como);
            break;
        case Volta::Falhou:
            d.falhas << QStringLiteral("%1: %2").arg(it->nome, motivo);
        }
    }
    // All is back: the journal goes once that is on the disk, else it stays
    // for the next run, which finds it so.
    if (d.ok() && destino.forca(&motivo) && (!guardados.ok() || guardados.forca(&motivo)) && diario.forca(&motivo)
        && !marcaFeita(diario, ListaVolta))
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
        const bool separada = copia && !(alvo && MesmoArquivo(*alvo, *copia));
        const auto atual = destino.resumo(m.nome, &motivo);
        if (separada || (atual && *atual == m.resumo) || !motivo.isEmpty())
            nomes << m.nome;
    }
    return nomes;
}

// The list `lista` of the journal `diario` read and checked; none when it
// cannot be read (`motivo` says why) or fails a check (`motivo` empty).
std::optional<QList<Movimento>> movimentosDe(const PastaAberta& diario, const QString& lista, QString* motivo)
{
    const auto texto = diario.le(lista, TamanhoMaximoLista, motivo);
    return texto ? leLista(*texto) : std::nullopt;
}

// The journal `nome` of another user (or one that other users may change):
// never obeyed; named, and the names it may put back held.
void deOutro(const PastaAberta& destino, const QString& nome, const struct stat& estado, Sobras& sobras)
{
    const PastaAberta diario(destino, nome);
    QString motivo;
    std::optional<QList<Movimento>> movimentos;
    for (const QString& lista : {Lista, ListaVolta})
        if (!movimentos && diario.existe(lista))
            movimentos = movimentosDe(diario, lista, &motivo);
    if (!movimentos && diario.ok() && !diario.existe(Lista) && !diario.existe(ListaVolta))
        return;   // nothing to put back
    if (movimentos)
        for (const Movimento& m : std::as_const(*movimentos))
            sobras.presos.insert(m.nome);
    else
        sobras.desconhecida = true;
    sobras.pendentes << TextoDiarioDeOutro(destino.caminho() + nome + QLatin1Char('/'), NomeDoUsuario(estado.st_uid),
                                           destino.caminho(), estado.st_uid == ::geteuid(), movimentos.has_value());
}

} // namespace

Sobras DesfazSobras(const PastaAberta& destino)
{
    static const QRegularExpression NomeDiario(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(PrefixoDiario) + QStringLiteral("[A-Za-z0-9]{6}")));
    Sobras sobras;
    for (const QString& nome : destino.entradas()) {
        if (!NomeDiario.match(nome).hasMatch())
            continue;
        const PastaAberta diario(destino, nome);
        const auto proprio = diario.proprio();
        const auto estado = proprio ? proprio : destino.estado(nome);
        if (!estado || !S_ISDIR(estado->st_mode))
            continue;
        if (!diario.soDoUsuario()) {
            deOutro(destino, nome, *estado, sobras);
            continue;
        }
        QString lista;
        for (const QString& l : {Lista, ListaVolta, ListaFeita})
            if (lista.isEmpty() && diario.existe(l))
                lista = l;
        if (lista.isEmpty()) {
            const QStringList entradas = diario.entradas();
            if (entradas.isEmpty() || entradas == QStringList{ListaNova})
                removeDiario(destino, diario, nome, {});   // its run killed before its list was whole
            continue;   // else not known as a journal by what it holds: left alone
        }
        // In a folder its user's alone, a list is that user's own: made by
        // its run for it alone, only that user (or the system's
        // administrator) can have given it to another or opened it to others.
        const auto estadoLista = diario.estado(lista);
        if (estadoLista && S_ISREG(estadoLista->st_mode) && estadoLista->st_uid != ::geteuid()) {
            deOutro(destino, nome, *estadoLista, sobras);
            continue;
        }
        QString motivo;
        const auto movimentos = movimentosDe(diario, lista, &motivo);
        if (!movimentos) {
            sobras.pendentes << (motivo.isEmpty() ? TextoListaNaoConfere(diario.caminho())
                                                  : TextoNaoDesfez(diario.caminho(), motivo, {}));
            if (!motivo.isEmpty())
                sobras.desconhecida = true;
            continue;
        }
        if (lista == ListaFeita) {
            removeDiario(destino, diario, nome, *movimentos);   // every file went in
            continue;
        }
        const QStringList fora = foraDoLugar(destino, diario, *movimentos);
        const Devolucao d = desfaz(destino, diario, nome, lista, *movimentos);
        if (!d.alterados.isEmpty()) {
            sobras.guardados << TextoGuardados(destino.caminho(), d.alterados, d.copias);
            for (const QString& n : d.alterados)
                sobras.alterados.insert(n);
        }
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

QString GuardaAlterados(const PastaAberta& destino, const QStringList& nomes, bool* ok)
{
    *ok = true;
    QStringList alterados, copias;
    PastaAberta guardados;
    QString motivo;
    for (const QString& nome : nomes) {
        if (!destino.ehArquivo(nome))
            continue;
        if (!guardados.ok())
            guardados = pastaGuardados(destino, &motivo);
        const QString como = guardados.ok() ? guarda(destino, guardados, nome, true, &motivo) : QString();
        if (como.isEmpty() || !guardados.forca(&motivo)) {
            *ok = false;
            return TextoAlteradoNaoGuardado(destino.caminho() + nome, motivo);
        }
        alterados << nome;
        copias << guardados.caminho() + como;
    }
    return alterados.isEmpty() ? QString() : TextoAlteradosGuardados(destino.caminho(), alterados, copias);
}

FimMovimento MoveComDiario(const PastaAberta& origem, const PastaAberta& destino, const QStringList& nomes)
{
    FimMovimento fim;
    QString motivo;
    // What identifies each file of the run, so that only those are taken
    // back; an earlier file of each name is set aside. A folder, a link or
    // anything else of the user's under one of the names stops the move
    // before it begins.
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
            fim.erro = Falha::arquivo(destino.caminho() + nome, TextoNaoArquivo(atual->st_mode)).texto();
            return fim;
        }
        movimentos << Movimento{nome, *resumo, atual.has_value()};
    }
    // 1. The journal, its list whole and its entry in the target on the disk.
    QString nome;
    PastaAberta diario;
    for (int tentativa = 0; tentativa < 100 && !diario.ok(); ++tentativa) {
        nome = PrefixoDiario + SufixoProprio();
        diario = destino.criaPasta(nome, &motivo);
        if (diario.erro() != EEXIST)
            break;
    }
    Falha falha = diario.ok() ? gravaLista(diario, movimentos) : Falha::arquivo(diario.caminho() + Lista, motivo);
    if (!falha && !destino.forca(&motivo))
        falha = Falha::disco(destino, motivo);
    if (falha) {
        fim.erro = falha.texto();
        if (diario.ok())
            removeDiario(destino, diario, nome, {});   // nothing moved
        return fim;
    }
    // 2. The earlier files set aside: linked where the disk can, so that the
    // target never lacks them, all at once and on the disk before any is
    // replaced.
    QSet<QString> ligados;
    bool semLinks = false;
    for (const Movimento& m : std::as_const(movimentos)) {
        if (!m.anterior || semLinks)
            continue;
        if (destino.liga(m.nome, diario, m.nome, &motivo))
            ligados.insert(m.nome);
        else
            semLinks = true;
    }
    if (!diario.forca(&motivo))
        falha = Falha::disco(diario, motivo);
    // On a disk without links, an earlier file is moved aside just before
    // its name is replaced, and that is on the disk first: the target lacks
    // one file at a time.
    const auto poeDeLado = [&](const Movimento& m) {
        if (ligados.contains(m.nome))
            return true;
        const bool ligado = !semLinks && destino.liga(m.nome, diario, m.nome, &motivo);
        if (!ligado && !destino.renomeia(m.nome, diario, m.nome, &motivo)) {
            falha = Falha::arquivo(destino.caminho() + m.nome, motivo);
            return false;
        }
        if (!diario.forca(&motivo)) {
            falha = Falha::disco(diario, motivo);
            return false;
        }
        return true;
    };
    // 3. The run's files.
    for (Movimento& m : movimentos) {
        if (falha || (m.anterior && !poeDeLado(m)))
            break;
        if (m.anterior ? origem.renomeia(m.nome, destino, m.nome, &motivo)
                       : origem.renomeiaSemSubstituir(m.nome, destino, m.nome, &motivo))
            continue;
        if (m.anterior || errno != EEXIST) {
            falha = Falha::arquivo(destino.caminho() + m.nome, motivo);
            break;
        }
        // A file came under a name that was new: the list says so, it is
        // set aside like an earlier one, and then replaced.
        m.anterior = true;
        falha = gravaLista(diario, movimentos);
        if (!falha && poeDeLado(m) && !origem.renomeia(m.nome, destino, m.nome, &motivo))
            falha = Falha::arquivo(destino.caminho() + m.nome, motivo);
    }
    // 4. The moves on the disk, then the list marked done.
    if (!falha && !destino.forca(&motivo))
        falha = Falha::disco(destino, motivo);
    if (!falha)
        falha = marcaFeita(diario, Lista);
    if (!falha) {
        // 5. Nothing to put back, even after a power cut.
        removeDiario(destino, diario, nome, movimentos);
        fim.ok = true;
        return fim;
    }
    fim.erro = falha.texto();
    const Devolucao d = desfaz(destino, diario, nome, Lista, movimentos);
    if (!d.alterados.isEmpty())
        fim.erro += QStringLiteral("\n\n") + TextoGuardados(destino.caminho(), d.alterados, d.copias);
    if (!d.ok()) {
        fim.comoEra = false;
        fim.erro += QStringLiteral("\n\n")
                    + TextoNaoVoltou(destino.caminho(), d.falhas, temAnteriores(diario, movimentos) ? diario.caminho() : QString());
    }
    return fim;
}

} // namespace vivez
