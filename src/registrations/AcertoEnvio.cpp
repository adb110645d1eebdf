/*
 * Sets the DT_INSERIR date column in several tables. It sets it for one row of a chosen group (the
 * table and key column come from DadosGrupo) to the first day of an "MM.yyyy" reference, for every
 * row of DESCON and CONPLA, and for early-dated rows of CONPLA_VURN in a given year. Each write
 * runs in a GuardaTransacao write transaction that is committed only after all its statements have
 * run. Errors from another transaction's conflicting row go to TrataErroBanco. Input problems and
 * outcomes are reported to the user through Mensagens.
 */
#include "registrations/AcertoEnvio.h"

#include "data/TrataErro.h"
#include "platform/Mensagens.h"
#include "ui/CursorEspera.h"

#include <functional>

namespace vivez {

namespace {
const QString Atencao = QStringLiteral("ATENÇÃO");
const QString SemReferencia = QStringLiteral("Selecione um Referência Antes de Executar ...");
} // namespace

// Builds "MM.yyyy" strings zero-padded: ano 7 gives "01.0007" through "12.0007". Zero or a
// negative year gives an empty list.
QStringList MesesReferencia(int ano)
{
    QStringList meses;
    if (ano <= 0)
        return meses;
    for (int m = 1; m <= 12; ++m)
        meses << QStringLiteral("%1.%2").arg(m, 2, 10, QLatin1Char('0')).arg(ano, 4, 10, QLatin1Char('0'));
    return meses;
}

QDate PrimeiroDiaReferencia(const QString& referencia)
{
    // Prefixes day 01 to the trimmed reference: "03.0007" parses as the first of March of year 7.
    // An empty or malformed reference gives an invalid QDate.
    return QDate::fromString(QStringLiteral("01.") + referencia.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

const DadosGrupoAcerto& DadosGrupo(GrupoAcerto grupo)
{
    // Indexed by int(grupo), so the entries must stay in the same order as the GrupoAcerto
    // enumerators.
    static const DadosGrupoAcerto grupos[] = {
        {QStringLiteral("TABPROGRAMA"), QStringLiteral("PROGRAMA"), QStringLiteral("Digite um Programa Antes de Executar ..."),
         QStringLiteral("Programa Não Encontrada, Verifique a Existencia dessa Conta")},
        {QStringLiteral("TABPROJATIV"), QStringLiteral("PROJATIV"), QStringLiteral("Digite uma Ação Antes de Executar ..."),
         QStringLiteral("Ação Não Encontrada, Verifique a Existencia dessa Conta")},
        {QStringLiteral("TABUNIDADE"), QStringLiteral("CODLO"), QStringLiteral("Digite uma Unidade Antes de Executar ..."),
         QStringLiteral("Unidade Orçamentária Não Encontrada, Verifique a Existencia dessa Unidade")},
        {QStringLiteral("DESDIS"), QStringLiteral("FICHA"), QStringLiteral("Digite uma Ficha Antes de Executar ..."),
         QStringLiteral("Ficha Não Encontrada, Verifique a Existencia dessa Ficha")},
    };
    return grupos[int(grupo)];
}

// Checks the reference, then the code, then that the row exists, and only then updates it, showing
// one message at each failure. The existence check runs before the write transaction starts.
bool ExecutaAcerto(Conexao& conexao, GrupoAcerto grupo, const QString& codigo, const QString& referencia)
{
    const QDate data = PrimeiroDiaReferencia(referencia);
    if (!data.isValid()) {
        Mensagens::informa(Atencao, SemReferencia);
        return false;
    }
    const DadosGrupoAcerto& g = DadosGrupo(grupo);
    if (codigo.isEmpty()) {
        Mensagens::informa(Atencao, g.codigoVazio);
        return false;
    }
    try {
        QVariant chave = codigo;
        // A ficha key is bound as an integer. Text that does not parse as an integer is reported
        // as not found, without querying.
        if (grupo == GrupoAcerto::Ficha) {
            bool ok = false;
            const int ficha = codigo.trimmed().toInt(&ok);
            if (!ok) {
                Mensagens::informa(Atencao, g.naoEncontrado);
                return false;
            }
            chave = ficha;
        }
        conexao.Open();
        Consulta existe(&conexao);
        // Only the table and column names from DadosGrupo are spliced into the SQL; the code
        // itself goes in as a bound parameter.
        existe.setSQL(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :CODIGO").arg(g.tabela, g.chave));
        existe.ParamByName(QStringLiteral("CODIGO")).setValue(chave);
        existe.Open();
        const bool achou = !existe.IsEmpty();
        existe.Close();
        if (!achou) {
            Mensagens::informa(Atencao, g.naoEncontrado);
            return false;
        }
        const CursorEspera espera;
        GuardaTransacao transacao(conexao.banco(), GuardaTransacao::Gravacao);
        conexao.Executa(QStringLiteral("UPDATE %1 SET DT_INSERIR = :DATA WHERE %2 = :CODIGO").arg(g.tabela, g.chave),
                        {{QStringLiteral("DATA"), data}, {QStringLiteral("CODIGO"), chave}});
        transacao.commit();
    } catch (const ErroBanco& e) {
        // Conflicts with another transaction get the shared translator's message; every other
        // database error gets the generic cancellation notice. Either way, nothing is committed.
        if (EhConflitoConcorrente(e.causa()))
            TrataErroBanco(e);
        else
            Mensagens::informa(Atencao, QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada"));
        return false;
    } catch (const std::exception&) {
        Mensagens::informa(Atencao, QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada"));
        return false;
    }
    Mensagens::informa(Atencao, QStringLiteral("Operação Efetuada Com Sucesso!"));
    return true;
}

namespace {

// Runs `grava` in a save's transaction under the busy cursor and commits it.
// False when another transaction's row stopped it (held past the save's time
// or changed meanwhile): said by the error translator, nothing written. Any
// other failure is thrown.
bool GravaAguardando(Conexao& conexao, const std::function<void()>& grava)
{
    try {
        const CursorEspera espera;
        conexao.Open();
        GuardaTransacao transacao(conexao.banco(), GuardaTransacao::Gravacao);
        grava();
        transacao.commit();
    } catch (const ErroBanco& e) {
        if (!EhConflitoConcorrente(e.causa()))
            throw;
        TrataErroBanco(e);
        return false;
    }
    return true;
}

} // namespace

bool AcertaMesContas(Conexao& conexao, const QDate& data)
{
    // Both tables get the month, or neither.
    if (!GravaAguardando(conexao, [&] {
            conexao.Executa(QStringLiteral("UPDATE DESCON SET DT_INSERIR = :DATA"), {{QStringLiteral("DATA"), data}});
            conexao.Executa(QStringLiteral("UPDATE CONPLA SET DT_INSERIR = :DATA"), {{QStringLiteral("DATA"), data}});
        }))
        return false;
    // Reached only after the commit. Database failures other than a concurrent conflict propagate
    // to the caller.
    Mensagens::informa(Atencao, QStringLiteral("Operação Efetuada Com Sucesso!"));
    return true;
}

// Moves every CONPLA_VURN row dated on or before 31 January of ano, including rows from earlier
// years, to 1 January of ano. Returns the count Executa gave, or nullopt when a concurrent
// conflict stopped the write.
std::optional<int> CorrigeDatasElenco(Conexao& conexao, int ano)
{
    int corrigidas = 0;
    if (!GravaAguardando(conexao, [&] {
            corrigidas = conexao.Executa(QStringLiteral("UPDATE CONPLA_VURN SET DT_INSERIR = :PRIMEIRO "
                                                        "WHERE CONPLA_VURN.DT_INSERIR <= :LIMITE"),
                                         {{QStringLiteral("PRIMEIRO"), QDate(ano, 1, 1)},
                                          {QStringLiteral("LIMITE"), QDate(ano, 1, 31)}});
        }))
        return std::nullopt;
    return corrigidas;
}

} // namespace vivez
