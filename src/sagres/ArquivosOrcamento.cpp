// Files 1 to 7: the budget of the year and its registers. Each file is one
// unit (its selections, its checks, its records), registered below with its
// catalogue number.
#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"
#include "sagres/StatusSagres.h"
#include "platform/Mensagens.h"
#include "text/UFuncoesTexto.h"

#include <algorithm>
#include <optional>

namespace vivez {

namespace {

// Kind of action written by files 4 and 5: 1 and 2 stay, every other kind is 9.
const QString TipoAcaoSql = QStringLiteral(
    "CASE WHEN %1.TIPO = '1' THEN '1' WHEN %1.TIPO = '2' THEN '2' ELSE '9' END");

// Also true for the empty string, so a caller that means "only zeros" must first rule out empty
// input, as the bank check of file 7 does.
bool soZeros(const QString& s)
{
    for (const QChar c : s)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// The send month of a registration-type file: outside January, the rows whose
// DT_INSERIR lies in the month.
QString envioNoMes(const ContextoSagres& ctx, const QString& coluna, const QString& abre)
{
    // January gives no filter, so every row goes out; otherwise `abre` joins the condition to the
    // query. Example: column A.DT_INSERIR with " WHERE " gives " WHERE (A.DT_INSERIR >= :INI AND
    // A.DT_INSERIR <= :FIM)". A caller passing " WHERE " must have no WHERE of its own.
    return ctx.janeiro() ? QString() : QStringLiteral("%1(%2 >= :INI AND %2 <= :FIM)").arg(abre, coluna);
}

SelecaoSagres selecao(const ContextoSagres& ctx, const QString& sql)
{
    // Pairs the query with the context's parameters, so every selection of files 1 to 7 binds the
    // same values.
    return {sql, ctx.parametros()};
}

// ---- 1. Orcamento.txt ------------------------------------------------------

struct Orcamento {
    static SelecaoSagres sql(const ContextoSagres& ctx)
    {
        // One row per PPA law, with the budget law and the LDO law read as scalar subqueries. With
        // no PPA row the selection is empty, which gera reports.
        return selecao(ctx, QStringLiteral(
            "SELECT P.LEI AS LEI_PPA, P.DTAPROV AS DTVIGENCIA_PPA, "
            "(SELECT O.LEI FROM PARAMORC O) AS LEI_ORC, "
            "P.DTAPROV AS DTVIGENCIA_LOA, "
            "(SELECT L.LEI FROM PPA_CADASTRO L WHERE L.TIPO_LANC = 'NV' AND L.MODULO = 'LDO') AS LEI_LDO, "
            "(SELECT L.DTAPROV FROM PPA_CADASTRO L WHERE L.TIPO_LANC = 'NV' AND L.MODULO = 'LDO') AS DTVIGENCIA_LDO "
            "FROM PPA_CADASTRO P WHERE P.TIPO_LANC = 'NV' AND P.MODULO = 'PPA'"));
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // When the initial files are not exported, the file has no selection, and gera writes it
        // as having no information.
        if (ctx.naoExportarIniciais)
            return {};
        return {sql(ctx)};
    }
    // The laws of the file are read one per kind: two rows of one kind would
    // end the selection with a database error after the month's writes, so
    // they are named before.
    static bool verifica(const ContextoSagres& ctx);
    static void gera(ArquivoSagres& arq);
};

// Returns true when the file is skipped or each kind has a single law. Otherwise it warns with one
// line per offending row, such as "   PPA_CADASTRO (LDO): ID 12", and returns false. PPA and LDO
// rows are listed only for a repeated module; PARAMORC lists every row once it has more than one.
bool Orcamento::verifica(const ContextoSagres& ctx)
{
    if (ctx.naoExportarIniciais)
        return true;
    LeitorSagres l(ctx.conexao, {QStringLiteral(
        "SELECT 'PPA_CADASTRO' AS TABELA, P.MODULO AS TIPO, P.ID FROM PPA_CADASTRO P "
        "WHERE P.TIPO_LANC = 'NV' AND P.MODULO IN ('PPA', 'LDO') AND (SELECT COUNT(*) FROM PPA_CADASTRO Q "
        "WHERE Q.TIPO_LANC = 'NV' AND Q.MODULO = P.MODULO) > 1 "
        "UNION ALL SELECT 'PARAMORC', 'LOA', O.ID FROM PARAMORC O WHERE (SELECT COUNT(*) FROM PARAMORC) > 1 "
        "ORDER BY 1, 2, 3"), {}});
    // No repeated kind, so there is nothing to show.
    if (l.vazio())
        return true;
    QStringList repetidos;
    while (l.proxima())
        repetidos << QStringLiteral("   %1 (%2): ID %3").arg(l.texto("TABELA"), l.texto("TIPO"), l.texto("ID"));
    Mensagens::aviso(QStringLiteral("Lançamento interrompido!!!"),
                     QStringLiteral("Existe Mais de Uma Lei do Mesmo Tipo Cadastrada (PPA, LDO ou LOA)!\n"
                                    "Deixe Somente Uma de Cada Tipo Antes de Gerar os Arquivos:\n")
                         + repetidos.join(QLatin1Char('\n')));
    return false;
}

// ---- 2. UnidadeOrcamentaria.txt --------------------------------------------

struct UnidadeOrcamentaria {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // The same entity filter and send-month filter go into all three branches below, each
        // applied to its own D and T.
        const QString filtro = ctx.filtroEmpresa(QStringLiteral("D"));
        const QString envio = envioNoMes(ctx, QStringLiteral("T.DT_INSERIR"), QStringLiteral(" AND "));
        // Names longer than 60 characters are cut in the query, and a null name becomes empty.
        const QString nome = QStringLiteral("SUBSTRING(COALESCE(T.NOME, '') FROM 1 FOR 60)");
        // Entities without a SAGRES code send 0. UNION joins three sources and drops repeated
        // unit, name and code: units with allocations outside the extra budget; former units of
        // commitments found in TABUNIDADE; and former units of payables still open at :INI on
        // accounts starting 3211. Only the last branch joins TABUNIDADE with LEFT, so a former
        // unit missing from it comes with an empty name and CADASTRADA 0.
        const QString codigo = QStringLiteral("CAST(COALESCE(E.CODAUDESP, 0) AS INTEGER)");
        // Whether each unit is registered this year is part of the same
        // selection. Former units of commitments are those of this year's
        // units; one that is missing is pre-check 7's to report.
        return {selecao(ctx, QStringLiteral(
            "SELECT U.UNIDADE, U.NOME, U.CODAUDESP, "
            "CASE WHEN EXISTS (SELECT 1 FROM TABUNIDADE X WHERE X.CODLO = U.UNIDADE) THEN 1 ELSE 0 END AS CADASTRADA "
            "FROM ("
            "SELECT T.CODLO AS UNIDADE, %1 AS NOME, %2 AS CODAUDESP "
            "FROM TABUNIDADE T INNER JOIN DESDIS D ON D.CODLO = T.CODLO "
            "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
            "WHERE (D.EXTRA = 'N') AND (COALESCE(T.CODLO, '') <> '') %3 %4 "
            "UNION "
            "SELECT P.CODLO_ANT, %1, %2 "
            "FROM DESPES P INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
            "INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
            "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
            "WHERE (D.EMPRESA IS NOT NULL) AND (COALESCE(P.CODLO_ANT, '') <> '') %3 %4 "
            "UNION "
            "SELECT P.CODLO_ANT, %1, %2 "
            "FROM CALCULA_APAGAR(:INI) C INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
            "INNER JOIN DESPES P ON P.PKEMP = C.PKEMP "
            "LEFT JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
            "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
            "WHERE (D.BALCO LIKE '3211%') AND (C.VADEM > 0) AND (COALESCE(P.CODLO_ANT, '') <> '') %3 %4"
            ") U").arg(nome, codigo, filtro, envio))};
    }
    static void gera(ArquivoSagres& arq);
};

// ---- 3. Programas.txt ------------------------------------------------------

struct Programas {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // In January no WHERE is added, so every program goes out.
        return {selecao(ctx, QStringLiteral(
                                 "SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS FROM TABPROGRAMA A "
                                 "LEFT JOIN PPATABPROGRAMAS B ON B.PROGRAMA = A.PROGRAMA ")
                                 + envioNoMes(ctx, QStringLiteral("A.DT_INSERIR"), QStringLiteral(" WHERE ")))};
    }
    static void gera(ArquivoSagres& arq);
};

// ---- 4. Acao.txt -----------------------------------------------------------

struct Acao {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Every action once, in the order of its columns. (Joining the budget
        // lines here would only repeat actions that DISTINCT then removes, at
        // the price of a scan of the budget lines per action.)
        return {selecao(ctx, QStringLiteral("SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME, %1 AS TIPO_ACAO "
                                            "FROM TABPROJATIV ")
                                     .arg(TipoAcaoSql.arg(QStringLiteral("TABPROJATIV")))
                                 + envioNoMes(ctx, QStringLiteral("TABPROJATIV.DT_INSERIR"), QStringLiteral(" WHERE ")))};
    }
    static void gera(ArquivoSagres& arq);
};

// ---- 5. Dotacao.txt --------------------------------------------------------

struct Dotacao {
    // The allocations of the file in the month (January: all of them).
    static QString envio(const ContextoSagres& ctx)
    {
        // EXTRA = 'N' is added even in January, when envioNoMes adds nothing. Both selections use
        // the same filter, so the function check covers the same allocations as the records.
        return envioNoMes(ctx, QStringLiteral("D.DT_INSERIR"), QStringLiteral(" AND ")) + QStringLiteral(" AND (D.EXTRA = 'N') ");
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        const QString filtro = ctx.filtroEmpresa(QStringLiteral("D"));
        // Records are summed per classification: allocations that share unit, function,
        // subfunction, program, action, the four element parts, link code and action type become
        // one record. Example: allocations of 1000 and 500 with the same classification give one
        // record of 1500.
        return {
            selecao(ctx, QStringLiteral(
                "SELECT T.CODLO AS UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, "
                "D.GRUPO, D.MODALIDADE, D.ELEMENTO, V.VINCODIGO_TCE, %1 AS TIPO_ACAO, "
                "SUM(COALESCE(D.DOTAC, 0)) AS VALOR "
                "FROM DESDIS D "
                "INNER JOIN TABUNIDADE T ON T.CODLO = D.CODLO "
                "INNER JOIN TABPROJATIV A ON A.PROJATIV = D.PROJATIV "
                "INNER JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO "
                "WHERE (NOT D.FUNCAO IS NULL) %2 %3 "
                "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11")
                    .arg(TipoAcaoSql.arg(QStringLiteral("A")), filtro, envio(ctx))),
            // The function code of every allocation, checked apart from the records.
            selecao(ctx, QStringLiteral("SELECT DISTINCT D.EMPRESA, D.FICHA, D.FUNCAO, D.DOTAC FROM DESDIS D "
                                        "WHERE (NOT D.FUNCAO IS NULL) %1 %2").arg(filtro, envio(ctx))),
        };
    }
    static void gera(ArquivoSagres& arq);
};

// Accounts the court expects that the chart may lack.
struct ContaFixa { const char* balco; const char* titco; char natureza, escrituracao, tipo, sistema; };
// Kept in source order; gera sorts a copy by code before merging. These accounts have no
// description, so their records read "SEM DESCRIÇÃO INFORMADA".
const ContaFixa ContasFixas[] = {
    {"111200000", "CAIXA E EQUIVALENTES DE CAIXA EM MOEDA ESTRANGEIRA", '2', 'N', 'S', '3'},
    {"111210000", "CAIXA E EQUIVALENTES DE CAIXA EM MOEDA ESTRANGEIRA - CONSOLIDAÇÃO", '0', 'S', 'A', '3'},
    {"114200000", "APLICAÇÃO TEMPORÁRIA EM METAIS PRECIOSOS", '2', 'N', 'S', '3'},
    {"114210000", "APLICAÇÃO TEMPORÁRIA EM METAIS PRECIOSOS- CONSOLIDAÇÃO", '0', 'S', 'A', '3'},
    {"121310200", "APLICAÇÃO TEMPORÁRIA EM METAIS PRECIOSOS", '0', 'S', 'A', '3'},
    {"217500000", "PROVISÃO PARA REPARTIÇÃO DE CRÉDITOS A CURTO PRAZO", '2', 'N', 'S', '3'},
    {"217530000", "PROVISÃO PARA REPARTIÇÃO DE CRÉDITOS A CURTO PRAZO - INTER OFSS - UNIÃO", '1', 'S', 'A', '3'},
    {"217540000", "PROVISÃO PARA REPARTIÇÃO DE CRÉDITOS A CURTO PRAZO - INTER OFSS - ESTADO", '1', 'S', 'A', '3'},
    {"217550000", "PROVISÃO PARA REPARTIÇÃO DE CRÉDITOS A CURTO PRAZO - INTER OFSS - MUNICÍPIO", '1', 'S', 'A', '3'},
    {"227500000", "PROVISÃO PARA REPARTIÇÃO DE CRÉDITOS A LONGO PRAZO", '2', 'N', 'S', '3'},
    {"227530000", "PROVISÃO PARA REPARTIÇÃO DE CRÉDITOS A LONGO PRAZO - INTER OFSS - UNIÃO", '1', 'S', 'A', '3'},
    {"227540000", "PROVISÃO PARA REPARTIÇÃO DE CRÉDITOS A LONGO PRAZO - INTER OFSS - ESTADO", '1', 'S', 'A', '3'},
    {"227550000", "PROVISÃO PARA REPARTIÇÃO DE CRÉDITOS A LONGO PRAZO - INTER OFSS - MUNICÍPIO", '1', 'S', 'A', '3'},
    {"531300000", "RP NÃO PROCESSADOS RESTABELECIDOS", '0', 'S', 'A', '1'},
    {"531600000", "RP NÃO PROCESSADOS RECEBIDOS POR TRANSFERÊNCIA", '0', 'S', 'A', '1'},
    {"532600000", "RP PROCESSADOS RECEBIDOS POR TRANSFERÊNCIA", '0', 'S', 'A', '1'},
    {"622139900", "(-) OUTROS CRÉDITOS UTILIZADOS", '0', 'S', 'A', '1'},
    {"631500000", "RP NÃO PROCESSADOS A LIQUIDAR BLOQUEADOS", '1', 'S', 'A', '1'},
    {"631600000", "RP NÃO PROCESSADOS TRANSFERIDOS", '1', 'S', 'A', '1'},
    {"632600000", "RP PROCESSADOS TRANSFERIDOS", '1', 'S', 'A', '1'},
    {"832100000", "CRÉDITOS A INSCREVER EM DIVIDA ATIVA", '1', 'S', 'A', '4'},
    {"832200000", "CRÉDITOS A INSCREVER EM DIVIDA ATIVA DEVOLVIDOS", '1', 'S', 'A', '4'},
};

// Chart rows of file 6 in account order: the court chart and the fixed
// accounts above, each row once.
struct ContaElenco {
    QString balco, titco, natureza, escrituracao, tipo, funcao, sistema;
    // Compares all seven fields, so a chart row matches a fixed account only when code, title,
    // every flag and the description all agree.
    bool operator==(const ContaElenco&) const = default;
};

struct ElencoContas {
    static SelecaoSagres sqlPlano(const ContextoSagres& ctx)
    {
        // Debit 'D' gives nature 0, 'C' gives 1, anything else 2; group 'O' gives system 1, 'C'
        // gives 4, anything else 3. The rows are ordered by code, which the merge in gera relies
        // on. DISTINCT covers every column, so one code with two different descriptions comes out
        // twice.
        return selecao(ctx, QStringLiteral(
            "SELECT DISTINCT C.BALCO, C.TITCO, "
            "CASE WHEN C.D_C = 'D' THEN '0' WHEN C.D_C = 'C' THEN '1' ELSE '2' END AS NATUREZA, "
            "C.ESCRITURACAO, C.TIPO, C.FUNCAO, "
            "CASE WHEN C.GRUPO = 'O' THEN '1' WHEN C.GRUPO = 'C' THEN '4' ELSE '3' END AS SISTEMA "
            "FROM CONPLA_TCE C ORDER BY 1"));
    }
    // January: the entities whose cash account the file adds.
    static SelecaoSagres sqlCaixas(const ContextoSagres& ctx)
    {
        // Only entities with a SAGRES code get a cash account.
        return selecao(ctx, QStringLiteral(
            "SELECT DISTINCT E.CODAUDESP FROM TABEMPRESA E WHERE (E.CODAUDESP IS NOT NULL) ORDER BY 1"));
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // With file 6 off there is no selection at all. January adds the cash-account selection
        // after the chart.
        if (!ctx.elenco)
            return {};
        if (ctx.janeiro())
            return {sqlPlano(ctx), sqlCaixas(ctx)};
        return {sqlPlano(ctx)};
    }
    static void gera(ArquivoSagres& arq);
};

// ---- 7. CadastroContas.txt -------------------------------------------------

struct CadastroContas {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        return {selecao(ctx, QStringLiteral(
                                 "SELECT  DESCON.CONTA, DESCON.BANCO, DESCON.AGENCIA, DESCON.RECUR,  DESCON.BALCO_TCE, "
                                 "DESCON.EMPRESA, DESCON.CONTAC, DESCON.CLASSPI,  TABEMPRESA.CODAUDESP FROM DESCON "
                                 "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = DESCON.EMPRESA "
                                 " WHERE DESCON.BALCO_TCE NOT LIKE '111110100%' ")
                                 + envioNoMes(ctx, QStringLiteral("DESCON.DT_INSERIR"), QStringLiteral(" AND "))
                                 + ctx.filtroEmpresa(QStringLiteral("DESCON")))};
    }
    static void gera(ArquivoSagres& arq);
};

// ---- The records -------------------------------------------------------------

void Orcamento::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    // Matching selecoes, a skipped file is written as having no information.
    if (ctx.naoExportarIniciais) {
        arq.semInformacao();
        return;
    }
    LeitorSagres linha = arq.seleciona(sql(ctx));
    // With no PPA row, the error is logged and the file is written with no information.
    if (linha.vazio()) {
        arq.erro(1, QStringLiteral("PPA/LDO"), QStringLiteral("0"), QStringLiteral("CADASTRO NÃO ENCONTRADO"),
                 QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO"));
        arq.semInformacao();
        return;
    }
    arq.iniciaLinhas(linha.quantidade());
    // Only the first row is used.
    linha.proxima();
    const int ano = ctx.AnoExercicio.toInt();
    const QDate dtPpa = linha.data("DTVIGENCIA_PPA");
    const QDate dtLdo = linha.data("DTVIGENCIA_LDO");
    const QDate dtLoa = linha.data("DTVIGENCIA_LOA");
    const QString leiPpa = linha.texto("LEI_PPA");
    const QString leiLdo = linha.texto("LEI_LDO");
    const QString leiOrc = linha.texto("LEI_ORC");
    // A date is wrong when it is invalid or two or more years before the exercise. For 2014, a
    // date in 2012 is reported and one in 2013 is not.
    const auto dataInvalida = [ano](const QDate& d) { return !DataValida(d) || d.year() <= ano - 2; };
    const QString ppaLdo = QStringLiteral("PPA/LDO");
    if (dataInvalida(dtPpa))
        arq.erro(1, ppaLdo, QString(), QStringLiteral("DATA DA APROVAÇÃO DO PPA INVALIDA"),
                 QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA"));
    if (dataInvalida(dtLdo))
        arq.erro(1, ppaLdo, QString(), QStringLiteral("DATA DA APROVAÇÃO DA LDO INVALIDA"),
                 QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO"));
    if (dataInvalida(dtLoa))
        arq.erro(1, ppaLdo, QString(), QStringLiteral("DATA DA APROVAÇÃO DA LOA INVALIDA"),
                 QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LOA"));
    if (leiPpa.isEmpty())
        arq.erro(1, ppaLdo, QString(), QStringLiteral("NUMERO DA LEI ORCAMENTARIA INVALIDO"),
                 QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA"));
    if (leiLdo.isEmpty())
        arq.erro(1, ppaLdo, QString(), QStringLiteral("NUMERO DA LEI LDO INVALIDO"),
                 QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO"));
    if (leiOrc.isEmpty())
        arq.erro(1, QStringLiteral("ORÇAMENTO"), QString(), QStringLiteral("NUMERO DA LEI ORÇAMENTARIA INVALIDO"),
                 QStringLiteral("INFORME NO MODULO ORÇAMENTO, MENU PARÂMETROS, ITEM ORÇAMENTÁRIO, CAMPO Nº DA LEI"));
    RegistroSagres r;
    // Written even after the errors above: the year, the LOA date and its law (number in 5
    // followed by the year), then the same pair for the LDO and for the PPA.
    r.zeros()
        .branco(ctx.AnoExercicio, 4)
        .data(dtLoa)
        .branco(FormataCodigo(leiOrc, 5) + ctx.AnoExercicio, 9)
        .data(dtLdo)
        .branco(FormataCodigo(leiLdo, 5) + ctx.AnoExercicio, 9)
        .data(dtPpa)
        .branco(FormataCodigo(leiPpa, 5) + ctx.AnoExercicio, 9)
        .zeros();
    arq.escreve(r);
}

void UnidadeOrcamentaria::gera(ArquivoSagres& arq)
{
    LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
    const QString tipo = QStringLiteral("UNIDADE ORCAMENTARIA");
    arq.porLinha(linha, [&] {
        const QString unidade = linha.texto("UNIDADE");
        const QString nomeUnidade = linha.texto("NOME");
        // Checks go in order: empty code, then unregistered, then empty name. An unregistered unit
        // is therefore not also reported for its empty name, and the record is written in every
        // case.
        if (!unidade.isEmpty()) {
            if (linha.campo("CADASTRADA").AsInteger() == 0)
                arq.erro(2, tipo, QString(), QStringLiteral("CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL"),
                         QStringLiteral("ALTERE OS EMPENHOS DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE"));
            else if (nomeUnidade.trimmed().isEmpty())
                arq.erro(2, tipo, QStringLiteral("(") + unidade + QStringLiteral(")"),
                         QStringLiteral("DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO"),
                         QStringLiteral("INFORME OU CADASTRE-A NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA"));
        } else {
            arq.erro(2, tipo, QString(), QStringLiteral("CODIGO DA UNIDADE ORCAMENTARIA INVALIDO"),
                     QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA"));
        }
        RegistroSagres r;
        // Unit in 10 positions, name in 50, SAGRES entity code in 6.
        r.zeros()
            .zerosEsquerda(unidade, 10)
            .texto(nomeUnidade, 50)
            .codigo(linha.texto("CODAUDESP"), 6)
            .zeros();
        arq.escreve(r);
    });
}

void Programas::gera(ArquivoSagres& arq)
{
    LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
    arq.porLinha(linha, [&] {
        const QString programa = linha.texto("PROGRAMA");
        const QString nome = linha.texto("NOME");
        QString objetivos = linha.texto("OBJETIVOS");
        if (nome.trimmed().isEmpty())
            arq.erro(3, QStringLiteral("PROGRAMAS"), programa, QStringLiteral("DENOMINACAO DO PROGRAMA INVALIDO"),
                     QStringLiteral("INFORME NO MODULO PPA/LDO MENU CADASTRO, TABELA DE PROGRAMAS"));
        // Empty objectives are sent as NADA INFORMADO and are not reported.
        if (objetivos.trimmed().isEmpty())
            objetivos = QStringLiteral("NADA INFORMADO");
        // The last position of the name and of the objectives is always a blank.
        RegistroSagres r;
        // Line breaks are removed and the text cleaned before the cut. Example: a 100-character
        // name keeps 69 characters.
        r.zeros()
            .codigo(programa, 4)
            .branco(RemoveQuebraLinha(LimpaTexto(nome)).left(69), 70)
            .branco(RemoveQuebraLinha(LimpaTexto(objetivos)).left(149), 150)
            .zeros();
        arq.escreve(r);
    });
}

void Acao::gera(ArquivoSagres& arq)
{
    LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
    arq.porLinha(linha, [&] {
        const QString projativ = linha.texto("PROJATIV");
        const QString nome = linha.texto("NOME");
        // An empty name is reported but still written; the action type comes from the query's
        // TIPO_ACAO.
        if (nome.trimmed().isEmpty())
            arq.erro(4, QStringLiteral("ACAO"), projativ, QStringLiteral("DENOMINACAO DA ACAO INVALIDA"),
                     QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA, PROJETO"));
        RegistroSagres r;
        r.zeros()
            .codigo(projativ, 6)
            .texto(nome, 70)
            .branco(linha.texto("TIPO_ACAO"), 1)
            .zeros();
        arq.escreve(r);
    });
}

void Dotacao::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    const QList<SelecaoSagres> sel = selecoes(ctx);
    LeitorSagres linha = arq.seleciona(sel.at(0));
    // The fixed 38-position tail of every record, built once for all rows.
    const QString zeros38 = FormataCodigo(QStringLiteral("0"), 38);
    arq.porLinha(linha, [&] {
        const QString unidade = linha.texto("UNIDADE");
        QString elemento = linha.texto("ELEMENTO").trimmed();
        // An empty or "00" element is sent as "99" and skips the list check.
        if (elemento.isEmpty() || elemento == QLatin1String("00")) {
            elemento = QStringLiteral("99");
        } else {
            // The list is needed only for real elements. If it is absent or not loaded, an error
            // is thrown instead of logged, so the file is not written with unchecked elements.
            if (!ctx.cdsElemXML || !ctx.cdsElemXML->carregada())
                throw ErroSagres(QStringLiteral(
                    "A lista de elementos de despesa do SAGRES (%1) não foi carregada.\n"
                    "Sem ela o arquivo %2 não pode ser gerado: faça o Download do Módulo "
                    "Arquivos Auxiliares (Tabdef) e gere os arquivos novamente.")
                    .arg(ElementosDespesa::nomeArquivo(), arq.item().arquivo));
            // An element missing from the list logs error 22, and the record is still written with
            // that element.
            if (!ctx.cdsElemXML->contem(elemento))
                arq.erro(22, QStringLiteral("DOTAÇÃO"),
                         QStringLiteral("CATEC: ") + linha.texto("CATEGORIA") + QLatin1Char('.') + linha.texto("GRUPO")
                             + QLatin1Char('.') + linha.texto("MODALIDADE") + QLatin1Char('.') + elemento
                             + QStringLiteral("  - UNIDADE: ") + unidade,
                         QStringLiteral("ELEMENTO DE DESPESA INVÁLIDO"),
                         QStringLiteral("INFORME NO MODULO CONTAS, DESPESA, MANUTENÇÃO DAS FICHAS"));
        }
        RegistroSagres r;
        r.zeros()
            .branco(ctx.AnoExercicio, 4)
            .zerosEsquerda(unidade, 10)
            .codigo(linha.texto("FUNCAO"), 2)
            .codigo(linha.texto("SUBFUNCAO"), 3)
            .codigo(linha.texto("PROGRAMA"), 4)
            .codigo(linha.texto("PROJATIV"), 6)
            .codigo(linha.texto("TIPO_ACAO"), 1)
            .codigo(linha.texto("VINCODIGO_TCE"), 2)
            .zeros()
            .branco(linha.texto("CATEGORIA"), 1)
            .branco(linha.texto("GRUPO"), 1)
            .codigo(linha.texto("MODALIDADE"), 2)
            .codigo(elemento, 2)
            .valor(linha.dinheiro("VALOR"), 16)
            .fixo(zeros38, 38);
        arq.escreve(r);
    });

    // Function codes above 28 (99 aside) are reported per allocation; a code
    // that is not a whole number is reported the same way.
    LeitorSagres funcoes = arq.seleciona(sel.at(1));
    while (funcoes.proxima()) {
        const QString funcao = funcoes.texto("FUNCAO");
        // Empty function codes are skipped.
        if (funcao.isEmpty())
            continue;
        bool numero = false;
        // Trimmed and read as a whole number. " 07" passes as 7 and 99 passes; "29" and "5A" are
        // both reported.
        const qlonglong n = funcao.trimmed().toLongLong(&numero);
        if (numero && (n <= 28 || n == 99))
            continue;
        arq.erro(6, QStringLiteral("DOTAÇÃO"),
                 QStringLiteral("\"ENTIDADE \"") + funcoes.texto("EMPRESA") + QStringLiteral(", \"FICHA. \"")
                     + funcoes.texto("FICHA") + QStringLiteral(", \"FUNCAO. \"") + funcao,
                 QStringLiteral("CODIGO DA FUNÇÃO INVÁLIDO-CONFORME TABELA INTERNA 05 DO VIV-EZ"),
                 QStringLiteral("INFORME NO MODULO CONTAS, DESPESA, MANUTENÇÃO DAS FICHAS"));
    }
}

void ElencoContas::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    if (!ctx.elenco) {
        arq.semInformacao();
        return;
    }
    // The wait indicator covers only the chart query. The catch turns it off before the error
    // leaves, so a failing query does not leave it on.
    if (ctx.status)
        ctx.status->aguarda(true);
    // Held in an optional so that the reader opened inside the try stays alive after it.
    std::optional<LeitorSagres> plano;
    try {
        plano.emplace(arq.seleciona(sqlPlano(ctx)));
    } catch (...) {
        if (ctx.status)
            ctx.status->aguarda(false);
        throw;
    }
    if (ctx.status)
        ctx.status->aguarda(false);

    // The fixed accounts, in account order, merged with the chart's rows as
    // they come; a fixed account the chart holds as it is appears once.
    static const QList<ContaElenco> fixas = [] {
        QList<ContaElenco> l;
        for (const ContaFixa& f : ContasFixas)
            l.append({QString::fromLatin1(f.balco), QString::fromUtf8(f.titco), QString(QChar::fromLatin1(f.natureza)),
                      QString(QChar::fromLatin1(f.escrituracao)), QString(QChar::fromLatin1(f.tipo)), QString(),
                      QString(QChar::fromLatin1(f.sistema))});
        std::sort(l.begin(), l.end(), [](const ContaElenco& a, const ContaElenco& b) { return a.balco < b.balco; });
        return l;
    }();

    const auto escreveConta = [&](const ContaElenco& c) {
        const QString& balco = c.balco;
        // The chart's description, with line breaks removed, cleaned and cut to 200. The fixed
        // accounts have none, so they get the default text.
        QString descricao = LimpaTexto(RemoveQuebraLinha(c.funcao)).left(200);
        if (descricao.isEmpty())
            descricao = QStringLiteral("SEM DESCRIÇÃO INFORMADA");
        // Fields 6 and 8 both hold the description in the text form.
        const QString descricaoTexto = LimpaTexto(descricao);
        RegistroSagres r;
        // Code in 20, title in 80, the first eight digits of the code, description in 120, nature,
        // description in 200, bookkeeping flag, system, class digit, the upper account in 20, and
        // the level in 2.
        r.zeros()
            .branco(ctx.AnoExercicio, 4)
            .zerosDireita(balco, 20)
            .texto(c.titco, 80)
            .branco(balco.left(8), 8)
            .branco(descricaoTexto, 120)
            .branco(c.natureza, 1)
            .branco(descricaoTexto, 200)
            .branco(c.escrituracao, 1)
            .branco(c.sistema, 1)
            .branco(balco, 1)   // the first digit: the account class
            .zerosDireita(GeradorSagres::ContaSuperior(balco), 20)
            .codigo(QString::number(GeradorSagres::NivelConta(balco)), 2)
            .zeros();
        arq.escreve(r);
    };

    LeitorSagres& linha = *plano;
    // The line total given up front: every chart row plus every fixed account.
    arq.iniciaLinhas(linha.quantidade() + int(fixas.size()));
    qsizetype f = 0;
    while (linha.proxima()) {
        const ContaElenco c{linha.texto("BALCO"), linha.texto("TITCO"), linha.texto("NATUREZA"),
                            linha.texto("ESCRITURACAO"), linha.texto("TIPO"), linha.texto("FUNCAO"),
                            linha.texto("SISTEMA")};
        // Before each chart row, every fixed account with a lower code is written. Example:
        // between chart rows 111100000 and 111300000, the fixed 111200000 and 111210000 are
        // written.
        while (f < fixas.size() && fixas.at(f).balco < c.balco)
            escreveConta(fixas.at(f++));
        // An identical fixed account is dropped in favour of the chart row. A fixed account with
        // the same code but any field different stays, and is written after the chart row, by the
        // loop above on the next row or by the tail loop.
        if (f < fixas.size() && fixas.at(f) == c)
            ++f;
        escreveConta(c);
    }
    // Fixed accounts above the chart's last code go out here, for example 832200000 when the chart
    // ends lower.
    while (f < fixas.size())
        escreveConta(fixas.at(f++));

    if (ctx.janeiro()) {
        // The cash account of every entity with a SAGRES code.
        LeitorSagres caixas = arq.seleciona(sqlCaixas(ctx));
        const QString descricao = QStringLiteral(
            "REGISTRA O SOMATORIO DE NUMERARIOS EM ESPECIE E OUTROS VALORES EM TESOURARIA - SAGRES");
        while (caixas.proxima()) {
            const QString codigo = ZerosEsquerda(caixas.texto("CODAUDESP"), 6);
            // Example: code 201045 keeps "45", and 100 - 45 = 55, so the account is "1111155"
            // followed by 13 zeros. A code ending in 00 gives 100, cut to "10"; one ending in 01
            // gives 99.
            const QString balco = QStringLiteral("11111") + QString::number(100 - codigo.right(2).toInt()).left(2)
                                  + QString(13, QLatin1Char('0'));
            RegistroSagres r;
            // Fixed layout for these accounts: title "CAIXA SAGRES " followed by the six-digit
            // code, upper account 11111000000000, level 06.
            r.zeros()
                .branco(ctx.AnoExercicio, 4)
                .zerosDireita(balco, 20)
                .branco(QStringLiteral("CAIXA SAGRES ") + codigo, 80)
                .branco(QStringLiteral("11111010"), 8)
                .branco(descricao, 120)
                .branco(QStringLiteral("0"), 1)
                .branco(descricao, 200)
                .branco(QStringLiteral("S"), 1)
                .branco(QStringLiteral("3"), 1)
                .branco(QStringLiteral("1"), 1)
                .zerosDireita(QStringLiteral("11111000000000"), 20)
                .codigo(QStringLiteral("06"), 2)
                .zeros();
            arq.escreve(r);
        }
    }
}

void CadastroContas::gera(ArquivoSagres& arq)
{
    LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
    const QString tipo = QStringLiteral("CADASTRO DE CONTA BANCARIA");
    const QString solucao = QStringLiteral("INFORME NO MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO");
    arq.porLinha(linha, [&] {
        const QString conta = linha.texto("CONTA");
        const QString banco = linha.texto("BANCO");
        const QString agencia = linha.texto("AGENCIA");
        const QString recur = linha.texto("RECUR");
        const QString balcoTce = linha.texto("BALCO_TCE");
        // Only the bank's digits count. "0-0" gives "00" and is reported, while an empty bank, or
        // one without digits, leaves nothing to test and is not.
        const QString digitosBanco = SoNumeros(banco);
        // A bank number made only of zeros is no bank, however many digits it has.
        if (!digitosBanco.isEmpty() && soZeros(digitosBanco) && !balcoTce.startsWith(QLatin1String("111110100")))
            arq.erro(7, tipo, conta, QStringLiteral("NUMERO DO BANCO INVALIDO"), solucao);
        // Length of the account as read, spaces included; the record writes it trimmed.
        if (conta.size() < 5)
            arq.erro(7, tipo, conta, QStringLiteral("NÚMERO DA CONTA INVALIDO(MENOR QUE 5 CARACTERES)"), solucao);
        if (agencia.isEmpty())
            arq.erro(7, tipo, conta, QStringLiteral("NUMERO DA AGENCIA INVALIDO"), solucao);
        if (recur.isEmpty())
            arq.erro(7, tipo, conta, QStringLiteral("TITULO DA CONTA INVALIDO"), solucao);
        if (recur.size() < 5)
            arq.erro(7, tipo, conta, QStringLiteral("TITULO DA CONTA INVALIDO"), solucao);
        // A missing classification is reported and sent blank.
        if (linha.texto("CLASSPI").isEmpty())
            arq.erro(7, tipo, conta, QStringLiteral("CLASSIF. PE NÃO INFORMADA"), solucao);
        RegistroSagres r;
        // Account in 12 positions, bank in 3, agency in 6, title in 60, court account code in 20,
        // classification in 1, SAGRES entity code in 6.
        r.zeros()
            .codigo(conta.trimmed(), 12)
            .codigo(banco, 3)
            .codigo(agencia, 6)
            .texto(recur, 60)
            .zerosDireita(balcoTce, 20)
            .branco(linha.texto("CLASSPI"), 1)
            .codigo(linha.texto("CODAUDESP"), 6)
            .zeros();
        arq.escreve(r);
    });
}

// File 1 alone adds a pre-check, verifica. File 5 passes no pre-check and gives ListaElementos as
// a fifth item.
const RegistraGeradorSagres arquivo1({1, &Orcamento::gera, &Orcamento::selecoes, &Orcamento::verifica});
const RegistraGeradorSagres arquivo2({2, &UnidadeOrcamentaria::gera, &UnidadeOrcamentaria::selecoes});
const RegistraGeradorSagres arquivo3({3, &Programas::gera, &Programas::selecoes});
const RegistraGeradorSagres arquivo4({4, &Acao::gera, &Acao::selecoes});
const RegistraGeradorSagres arquivo5({5, &Dotacao::gera, &Dotacao::selecoes, nullptr, ListaElementos});
const RegistraGeradorSagres arquivo6({6, &ElencoContas::gera, &ElencoContas::selecoes});
const RegistraGeradorSagres arquivo7({7, &CadastroContas::gera, &CadastroContas::selecoes});

} // namespace

// ---- 6. ElencoContas.txt ---------------------------------------------------

int GeradorSagres::NivelConta(const QString& c)
{
    // Positions count from 1, and only the first nine are examined. A span reaching past the end
    // of a shorter code never counts as zeros, and a digit past the end is a null character.
    const auto zeros = [&c](int de, int ate) { return c.mid(de - 1, ate - de + 1) == QString(ate - de + 1, QLatin1Char('0')); };
    const auto digito = [&c](int pos) { return pos <= c.size() ? c.at(pos - 1) : QChar(); };
    int nivel;
    // The level comes from the last nonzero span: a nonzero at position 8 or 9 gives 7; otherwise
    // the level is the first k whose positions k+1 to 9 are all zero. Example: 111200000 is zero
    // from position 5 on, so its level is 4.
    if (c.mid(7, 2) != QLatin1String("00"))
        nivel = 7;
    else if (zeros(2, 9))
        nivel = 1;
    else if (zeros(3, 9))
        nivel = 2;
    else if (zeros(4, 9))
        nivel = 3;
    else if (zeros(5, 9))
        nivel = 4;
    else if (zeros(6, 9))
        nivel = 5;
    else
        nivel = 6;
    // Each correction looks at the level found above and the code as it is.
    int corrigido = nivel;
    // A zero digit at position level - 1 lowers the level by one; level 1 looks at its own first
    // digit, so 000000000 gives 0. Example: 110100000 is level 4 by the spans, but position 3 is
    // 0, so it ends at 3. Level 6 with position 4 zero ends at 5; level 7 with position 5 zero
    // ends at 6, as 531300010 does.
    if (nivel <= 6 && digito(nivel == 1 ? 1 : nivel - 1) == QLatin1Char('0'))
        corrigido = nivel - 1;
    if (nivel == 6 && digito(4) == QLatin1Char('0'))
        corrigido = 5;
    if (nivel == 7 && digito(5) == QLatin1Char('0'))
        corrigido = 6;
    return corrigido;
}

QString GeradorSagres::ContaSuperior(const QString& c)
{
    const auto zeros = [&c](int de, int ate) { return c.mid(de - 1, ate - de + 1) == QString(ate - de + 1, QLatin1Char('0')); };
    // The code with its last significant span zeroed, using the same spans as NivelConta, then
    // filled to 20 positions. Example: 111210000 is zero from position 6, so its upper account
    // starts "1112". 531300010 keeps "5313000" and ends "00". A level-1 code gives zeros only.
    QString s;
    if (c.mid(7, 2) != QLatin1String("00"))
        s = c.left(7) + QStringLiteral("00");
    else if (zeros(2, 9))
        s = QString(10, QLatin1Char('0'));
    else if (zeros(3, 9))
        s = c.left(1);
    else if (zeros(4, 9))
        s = c.left(2);
    else if (zeros(5, 9))
        s = c.left(3);
    else if (zeros(6, 9))
        s = c.left(4);
    else
        s = c.left(5) + QStringLiteral("0000");
    return CompletaZerosDireita(s, 20);
}

} // namespace vivez
