// Files 29 to 33: the bank reconciliation, the opening and monthly balances of
// the bank accounts, and the month's accounting entries with their lines,
// which file 32 numbers first. Each file is one unit (its selections and its
// records), registered below with its catalogue number.
#include "sagres/ArquivosContabeis.h"
#include "sagres/GeradorSagres.h"
#include "sagres/StatusSagres.h"
#include "text/UFuncoesTexto.h"

#include <memory>
#include <utility>

namespace vivez {

namespace {

SelecaoSagres selecao(const ContextoSagres& ctx, const QString& sql)
{
    return {sql, ctx.parametros()};
}

// The chosen entity alone, as files 32 and 33 take it (:EMPRESA).
SelecaoSagres selecaoDaEntidade(const ContextoSagres& ctx, const QString& sql)
{
    QVariantMap p = ctx.parametros();
    p.insert(QStringLiteral("EMPRESA"), ctx.empresa);
    return {sql, p};
}

// The kind of an entry from the kind of its lines.
const QString TipoLancamentoSql = QStringLiteral(
    "CASE WHEN A.IE < 4 THEN '1' WHEN A.IE < 32 THEN '2' WHEN A.IE >= 32 THEN '3' ELSE '0' END");

// The account a line is sent under: the entity's cash account for the cash
// accounts (111110100...): "11111", the first two digits of 100 minus the last
// two digits of the entity's SAGRES code, thirteen zeros.
const QString ContaEnvioSql = QStringLiteral(
    "CASE WHEN A.BALCO LIKE '111110100%' THEN '11111' || "
    "SUBSTRING(CAST(100 - MOD(COALESCE(E.CODAUDESP, 0), 100) AS VARCHAR(3)) FROM 1 FOR 2) || '0000000000000' "
    "ELSE A.BALCO END");

// Entries of the kind 32 and above are sent only in December.
QString tipoNoMes(const ContextoSagres& ctx)
{
    return ctx.mes == 12 ? QString() : QStringLiteral(" AND (A.IE < 32) ");
}

// ---- 29. ConciliacaoBancaria.txt ---------------------------------------------

struct ConciliacaoBancaria {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // The reconciliation's group 1 is the court's 2, 2 its 5; 3 and 4 stay.
        return {selecao(ctx, QStringLiteral(
            "SELECT DISTINCT A.CONTA, A.GRUPO AS GRUPO_CONCILIA, "
            "CASE A.GRUPO WHEN 1 THEN '2' WHEN 2 THEN '5' WHEN 3 THEN '3' WHEN 4 THEN '4' END AS GRUPO, "
            "A.NOME, A.DTLAN, A.CHEQN, (A.CREDI + A.DEBIT) AS VALOR, A.SALDO, B.BALCO, B.CLASSPI "
            "FROM CONCILIA(:FIM) A INNER JOIN DESCON B ON B.CONTA = A.CONTA "
            "WHERE (NOT B.BALCO LIKE '3111%' OR B.BALCO IS NULL) AND (A.DTLAN >= :INI AND A.DTLAN <= :FIM) "
            "AND (A.GRUPO > 0 AND A.GRUPO < 5) AND CAST((A.CREDI + A.DEBIT) AS NUMERIC(14,2)) <> 0 %1"
            "ORDER BY A.CONTA, A.DTLAN, A.GRUPO DESC").arg(ctx.filtroEmpresa(QStringLiteral("B"))))};
    }
    static void gera(ArquivoSagres& arq)
    {
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        const QString onzeZeros(11, QLatin1Char('0'));
        int registro = 0;
        arq.porLinha(linha, [&] {
            QString nome = LimpaTexto(linha.texto("NOME"));
            if (nome.isEmpty())
                nome = QStringLiteral("SEM DESCRICAO");
            // A cheque number with digits is a cheque; anything else another movement.
            const QString especie = SoNumeros(linha.texto("CHEQN")).isEmpty() ? QStringLiteral("4") : QStringLiteral("1");
            RegistroSagres r;
            r.zeros()
                .codigo(linha.texto("CONTA").trimmed(), 12)
                .codigo(QString::number(++registro), 8)
                .branco(linha.texto("GRUPO"), 1)
                .branco(nome, 150)
                .data(linha.data("DTLAN"))
                .fixo(onzeZeros, 11)
                .valor(linha.dinheiro("VALOR"), 16)
                .branco(linha.texto("CLASSPI"), 1)
                .branco(especie, 1)
                .zeros();
            arq.escreve(r);
        });
    }
};

// ---- 30. SaldoInicial.txt ----------------------------------------------------

// The record of files 30 and 31: account, balance (no sign), class.
RegistroSagres registroSaldo(const QString& conta, Dinheiro saldo, const QString& classe)
{
    RegistroSagres r;
    r.zeros().codigo(conta.trimmed(), 12).valor(saldo, 16).branco(classe, 1).zeros();
    return r;
}

struct SaldoInicial {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        if (ctx.naoExportarIniciais)
            return {};
        // One record per bank account, and one per cash account code under
        // the account "000000000000" with class 1.
        const QString filtro = ctx.filtroEmpresa(QStringLiteral("A"));
        return {selecao(ctx, QStringLiteral(
            "SELECT DISTINCT A.CONTA, A.BALCO, A.CLASSPI, SUM(A.SALDOINICIAL) AS SALDOINICIAL FROM DESCON A "
            "WHERE (NOT A.BALCO LIKE '3111%' OR A.BALCO IS NULL) %1 GROUP BY 1, 2, 3 "
            "UNION ALL "
            "SELECT CAST('000000000000' AS VARCHAR(12)), A.BALCO, CAST('1' AS VARCHAR(2)), "
            "SUM(A.SALDOINICIAL) AS SALDOINICIAL FROM DESCON A "
            "WHERE A.BALCO LIKE '3111%' %1 GROUP BY 1, 2, 3").arg(filtro))};
    }
    static void gera(ArquivoSagres& arq)
    {
        if (arq.ctx().naoExportarIniciais) {
            arq.semInformacao();
            return;
        }
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        arq.porLinha(linha, [&] {
            arq.escreve(registroSaldo(linha.texto("CONTA"), linha.dinheiro("SALDOINICIAL"), linha.texto("CLASSPI")));
        });
    }
};

// ---- 31. SaldoMensal.txt -----------------------------------------------------

struct SaldoMensal {
    // The balance of each bank account at the end of the month.
    static SelecaoSagres sqlBancos(const ContextoSagres& ctx)
    {
        return selecao(ctx, QStringLiteral(
            "SELECT C.CONTA, C.CLASSPI, "
            "(SELECT COALESCE(SUM(B.CREDI), 0) - COALESCE(SUM(B.DEBIT), 0) FROM ORDCAI B "
            "WHERE B.DTLAN <= :FIM AND B.CONTA = C.CONTA) AS VALOR "
            "FROM (SELECT DISTINCT A.CONTA, A.BALCO, A.CLASSPI FROM DESCON A WHERE A.BALCO NOT LIKE '3111%' %1) C")
                                .arg(ctx.filtroEmpresa(QStringLiteral("A"))));
    }
    // The cash accounts: how many, and the sum of their balances.
    static SelecaoSagres sqlCaixas(const ContextoSagres& ctx)
    {
        return selecao(ctx, QStringLiteral(
            "SELECT COUNT(*) AS CONTAS, SUM(C.VALOR) AS VALOR FROM ("
            "SELECT X.CONTA, COALESCE((SELECT SUM(B.CREDI) - SUM(B.DEBIT) FROM ORDCAI B "
            "WHERE B.DTLAN <= :FIM AND B.CONTA = X.CONTA), 0) AS VALOR "
            "FROM (SELECT DISTINCT A.CONTA, A.BALCO FROM DESCON A WHERE A.BALCO LIKE '3111%' %1) X) C")
                                .arg(ctx.filtroEmpresa(QStringLiteral("A"))));
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx) { return {sqlBancos(ctx), sqlCaixas(ctx)}; }
    static void gera(ArquivoSagres& arq)
    {
        const ContextoSagres& ctx = arq.ctx();
        LeitorSagres linha = arq.seleciona(sqlBancos(ctx));
        if (linha.vazio()) {
            // No bank account: not even the cash accounts are sent.
            arq.semInformacao();
            return;
        }
        arq.porLinha(linha, [&] {
            arq.escreve(registroSaldo(linha.texto("CONTA"), linha.dinheiro("VALOR"), linha.texto("CLASSPI")));
        });
        LeitorSagres caixas = arq.seleciona(sqlCaixas(ctx));
        if (caixas.proxima() && caixas.campo("CONTAS").AsInteger() > 0)
            arq.escreve(registroSaldo(QStringLiteral("000000000000"), caixas.dinheiro("VALOR"), QStringLiteral("1")));
    }
};

// ---- 32. LancamentoContabil.txt ----------------------------------------------

// The month's lines to number: those with an account of the court chart.
const QString LinhasANumerarSql = QStringLiteral(
    "FROM CONDIA_TCE A INNER JOIN CONPLA_TCE P ON P.BALCO = A.BALCO "
    "WHERE (A.DATAE >= :INI AND A.DATAE <= :FIM) AND (NOT A.BALCO IS NULL)");

// The status title while the entries are being numbered.
const QString TituloNumerando = QStringLiteral("29. [NUMERANDO LANÇAMENTOS] LANCAMENTO CONTABIL");

struct LancamentoContabil {
    // The chosen entity's entries of the month, with their first history and
    // whether they move some account by a non-zero net amount (only those
    // are written).
    // The look-ups by entry number leave the date's index aside ("+ 0"): a
    // whole month shares it.
    static SelecaoSagres sqlEntradas(const ContextoSagres& ctx)
    {
        return selecaoDaEntidade(ctx, QStringLiteral(
            "SELECT L.SEQ_SAGRES, L.DATAE, L.TIPO, L.CODAUDESP, "
            "(SELECT FIRST 1 D.DISCRI FROM CONDIA_TCE D WHERE D.SEQ_SAGRES = L.SEQ_SAGRES "
            "AND (D.DATAE + 0 >= :INI AND D.DATAE + 0 <= :FIM) AND (D.UG = :EMPRESA) ORDER BY D.DISCRI) AS DISCRI, "
            "CASE WHEN EXISTS (SELECT 1 FROM CONDIA_TCE A INNER JOIN TABEMPRESA E ON E.EMPRESA = A.UG "
            "WHERE A.SEQ_SAGRES = L.SEQ_SAGRES AND (A.DATAE + 0 >= :INI AND A.DATAE + 0 <= :FIM) AND (A.UG = :EMPRESA) "
            "GROUP BY A.DATAE, %1 HAVING CAST(SUM(A.CREDI - A.DEBIT) AS NUMERIC(14,2)) <> 0) THEN 1 ELSE 0 END "
            "AS MOVIMENTA "
            "FROM (SELECT DISTINCT A.SEQ_SAGRES, A.DATAE, %2 AS TIPO, E.CODAUDESP "
            "FROM CONDIA_TCE A INNER JOIN TABEMPRESA E ON E.EMPRESA = A.UG "
            "WHERE (A.DATAE >= :INI AND A.DATAE <= :FIM) AND (NOT A.BALCO IS NULL) AND (NOT A.SEQ_SAGRES IS NULL) "
            "%3 AND (A.UG = :EMPRESA)) L")
                                          .arg(ContaEnvioSql, TipoLancamentoSql, tipoNoMes(ctx)));
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx) { return {sqlEntradas(ctx)}; }
    static void gera(ArquivoSagres& arq)
    {
        ContextoSagres& ctx = arq.ctx();
        if (ctx.status)
            ctx.status->mostraTitulo(TituloNumerando);
        try {
            NumeracaoLancamentos::numera(ctx);
            if (ctx.status)
                ctx.status->mostraTitulo(arq.item().titulo);
            LeitorSagres linha(NumeracaoLancamentos::leitura(ctx), sqlEntradas(ctx));
            arq.porLinha(linha, [&] {
                if (linha.campo("MOVIMENTA").AsInteger() == 0)
                    return;
                QString historico = LimpaTexto(RemoveQuebraLinha(linha.texto("DISCRI").trimmed().left(150)));
                if (historico.isEmpty())
                    historico = QStringLiteral("HISTÓRICO NÃO INFORMADO");
                RegistroSagres r;
                r.zeros()
                    .codigo(linha.texto("SEQ_SAGRES"), 8)
                    .data(linha.data("DATAE"))
                    .fixo(QStringLiteral("1"), 1)
                    .branco(linha.texto("TIPO"), 1)
                    .branco(historico, 150)
                    .codigo(linha.texto("CODAUDESP"), 6)
                    .zeros();
                arq.escreve(r);
            });
        } catch (...) {
            // Nothing of this run's numbering stays: the lines keep the
            // numbers the files of the previous run went with.
            NumeracaoLancamentos::desfaz(ctx);
            throw;
        }
    }
};

// ---- 33. LancamentoContabilItem.txt ------------------------------------------

struct LancamentoContabilItem {
    // The chosen entity's net amount per entry and account; an entry that
    // nets to zero on every account gives no row.
    static SelecaoSagres sqlItens(const ContextoSagres& ctx)
    {
        return selecaoDaEntidade(ctx, QStringLiteral(
            "SELECT E.CODAUDESP, A.SEQ_SAGRES, %1 AS BALCO, SUM(A.CREDI - A.DEBIT) AS VALOR "
            "FROM CONDIA_TCE A INNER JOIN TABEMPRESA E ON E.EMPRESA = A.UG "
            "WHERE (A.DATAE >= :INI AND A.DATAE <= :FIM) AND (NOT A.SEQ_SAGRES IS NULL) %2 AND (A.UG = :EMPRESA) "
            "GROUP BY 1, 2, 3 HAVING CAST(SUM(A.CREDI - A.DEBIT) AS NUMERIC(14,2)) <> 0")
                                          .arg(ContaEnvioSql, tipoNoMes(ctx)));
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx) { return {sqlItens(ctx)}; }
    static void gera(ArquivoSagres& arq)
    {
        ContextoSagres& ctx = arq.ctx();
        try {
            LeitorSagres linha(NumeracaoLancamentos::leitura(ctx), sqlItens(ctx));
            arq.porLinha(linha, [&] {
                const Dinheiro valor = linha.dinheiro("VALOR");
                if (valor == Dinheiro())
                    return;
                RegistroSagres r;
                r.zeros()
                    .codigo(linha.texto("SEQ_SAGRES"), 8)
                    .zerosDireita(linha.texto("BALCO"), 20)
                    .branco(valor.negativo() ? QStringLiteral("1") : QStringLiteral("2"), 1)
                    .valor(valor.abs(), 16)
                    .codigo(linha.texto("CODAUDESP"), 6)
                    .zeros();
                arq.escreve(r);
            });
        } catch (...) {
            NumeracaoLancamentos::desfaz(ctx);
            throw;
        }
        // The numbers stay open until the run has put its files in the
        // folder: a run that stops keeps neither its files nor its numbers.
    }
};

const RegistraGeradorSagres arquivo29({29, &ConciliacaoBancaria::gera, &ConciliacaoBancaria::selecoes});
const RegistraGeradorSagres arquivo30({30, &SaldoInicial::gera, &SaldoInicial::selecoes});
const RegistraGeradorSagres arquivo31({31, &SaldoMensal::gera, &SaldoMensal::selecoes});
const RegistraGeradorSagres arquivo32({32, &LancamentoContabil::gera, &LancamentoContabil::selecoes});
const RegistraGeradorSagres arquivo33({33, &LancamentoContabilItem::gera, &LancamentoContabilItem::selecoes});

} // namespace

// ---- The numbering -------------------------------------------------------------

bool NumeracaoLancamentos::aberta(const ContextoSagres& ctx)
{
    return ctx.numeracao && ctx.numeracao->transacao && ctx.numeracao->transacao->ativa();
}

Conexao* NumeracaoLancamentos::leitura(const ContextoSagres& ctx)
{
    return aberta(ctx) ? &ctx.numeracao->conexao : ctx.conexao;
}

void NumeracaoLancamentos::conclui(ContextoSagres& ctx)
{
    if (const std::shared_ptr<NumeracaoAberta> n = std::exchange(ctx.numeracao, nullptr))
        if (n->transacao && n->transacao->ativa())
            n->transacao->commit();
}

void NumeracaoLancamentos::desfaz(ContextoSagres& ctx)
{
    if (const std::shared_ptr<NumeracaoAberta> n = std::exchange(ctx.numeracao, nullptr))
        if (n->transacao)
            n->transacao->rollback();
}

int NumeracaoLancamentos::numera(ContextoSagres& ctx)
{
    const QVariantMap periodo{{QStringLiteral("INI"), ctx.inicioMes()}, {QStringLiteral("FIM"), ctx.DtFim}};
    if (ctx.status)
        ctx.status->aguarda(true);
    try {
        // The numbering attaches to the run's database by itself: the run's
        // connection is the program's, and a save another window makes while
        // the numbering is open must not join (and end with) its transaction.
        ctx.conexao->Open();
        auto aberta = std::make_shared<NumeracaoAberta>();
        Conexao& con = aberta->conexao;
        con.setDatabaseName(ctx.conexao->DatabaseName());
        // One numbering at a time per database: the client record stays
        // locked until the files have read the numbers. A run that finds it
        // locked waits for the other to end, then takes it.
        for (int tentativa = 1;; ++tentativa) {
            aberta->transacao.emplace(con.banco());
            try {
                Consulta trava(&con);
                trava.setSQL(QStringLiteral("SELECT EMPRESA FROM CADCLI WITH LOCK"));
                trava.Open();
                ctx.numeracao = aberta;
                break;
            } catch (const ErroBanco& e) {
                aberta->transacao.reset();
                if (!EhConflitoConcorrente(e.causa()) || tentativa == 5)
                    throw;
            }
        }

        // Every line of the month loses its number: those outside the court
        // chart here, the others by taking their new number below.
        con.Executa(QStringLiteral("UPDATE CONDIA_TCE A SET A.SEQ_SAGRES = NULL "
                                   "WHERE (A.DATAE >= :INI AND A.DATAE <= :FIM) AND (A.SEQ_SAGRES IS NOT NULL) "
                                   "AND NOT EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = A.BALCO)"),
                    periodo);

        const QString chave = TipoLancamentoSql + QStringLiteral(", A.DATAE, A.EVENTO, A.CHAVE");
        Consulta conta(&con);
        conta.setSQL(QStringLiteral("SELECT COUNT(*) AS ENTRADAS, COALESCE(SUM(N), 0) AS LINHAS FROM "
                                    "(SELECT %1 AS TIPO, A.DATAE, A.EVENTO, A.CHAVE, COUNT(*) AS N %2 GROUP BY 1, 2, 3, 4) X")
                         .arg(TipoLancamentoSql, LinhasANumerarSql));
        for (auto it = periodo.begin(); it != periodo.end(); ++it)
            conta.ParamByName(it.key()).setValue(it.value());
        conta.Open();
        const qlonglong entradas = conta.FieldByName(QStringLiteral("ENTRADAS")).AsLargeInt();
        const int linhas = conta.FieldByName(QStringLiteral("LINHAS")).AsInteger();
        conta.Close();
        if (ctx.status)
            ctx.status->iniciaParte(linhas);
        if (entradas > 0) {
            // The entries' numbers, drawn at once; the entries take them in
            // the order of their kind, date, event and key.
            Consulta gen(&con);
            gen.setSQL(QStringLiteral("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, CAST(:N AS BIGINT)) AS ULTIMO FROM RDB$DATABASE"));
            gen.ParamByName(QStringLiteral("N")).setValue(entradas);
            gen.Open();
            const qlonglong base = gen.FieldByName(QStringLiteral("ULTIMO")).AsLargeInt() - entradas;
            gen.Close();
            QVariantMap p = periodo;
            p.insert(QStringLiteral("BASE"), base);
            con.Executa(QStringLiteral("MERGE INTO CONDIA_TCE C USING ("
                                       "SELECT A.SEQUENCIA, DENSE_RANK() OVER (ORDER BY %1) AS ORDEM %2) S "
                                       "ON C.SEQUENCIA = S.SEQUENCIA "
                                       "WHEN MATCHED THEN UPDATE SET C.SEQ_SAGRES = CAST(:BASE AS BIGINT) + S.ORDEM")
                            .arg(chave, LinhasANumerarSql),
                        p);
        }
        if (ctx.status)
            ctx.status->aguarda(false);
        return linhas;
    } catch (...) {
        if (ctx.status)
            ctx.status->aguarda(false);
        desfaz(ctx);
        throw;
    }
}

} // namespace vivez
