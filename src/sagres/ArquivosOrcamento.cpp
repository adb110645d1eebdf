// Files 1 to 7: the budget of the year and its registers.
#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"
#include "sagres/StatusSagres.h"
#include "text/UFuncoesTexto.h"

#include <cstring>
#include <utility>
#include <vector>

namespace vivez {

namespace {

// Kind of action written by files 4 and 5: 1 and 2 stay, every other kind is 9.
const QString TipoAcaoSql = QStringLiteral(
    "CASE WHEN %1.TIPO = '1' THEN '1' WHEN %1.TIPO = '2' THEN '2' ELSE '9' END");

// The current row of a selection, read by column name. Each name (a literal
// of the generator) is looked up once per selection, not once per row.
class Linha {
public:
    explicit Linha(const Consulta& c) : m_c(c) {}

    Campo campo(const char* nome)
    {
        for (const auto& [n, i] : m_colunas)
            if (n == nome || std::strcmp(n, nome) == 0)
                return m_c.Fields(i);
        const int i = m_c.FieldByName(QLatin1String(nome)).Index();
        m_colunas.emplace_back(nome, i);
        return m_c.Fields(i);
    }
    QString texto(const char* nome) { return campo(nome).AsString(); }
    QDate data(const char* nome) { return campo(nome).AsDate(); }

private:
    const Consulta& m_c;
    std::vector<std::pair<const char*, int>> m_colunas;
};

bool soZeros(const QString& s)
{
    for (const QChar c : s)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// ---- The selections of files 1 to 7 -----------------------------------------
// One text per selection: the generators open these, and selecoes() lists them.

QString sqlOrcamento()
{
    return QStringLiteral(
        "SELECT P.LEI AS LEI_PPA, P.DTAPROV AS DTVIGENCIA_PPA, "
        "(SELECT O.LEI FROM PARAMORC O) AS LEI_ORC, "
        "P.DTAPROV AS DTVIGENCIA_LOA, "
        "(SELECT L.LEI FROM PPA_CADASTRO L WHERE L.TIPO_LANC = 'NV' AND L.MODULO = 'LDO') AS LEI_LDO, "
        "(SELECT L.DTAPROV FROM PPA_CADASTRO L WHERE L.TIPO_LANC = 'NV' AND L.MODULO = 'LDO') AS DTVIGENCIA_LDO "
        "FROM PPA_CADASTRO P WHERE P.TIPO_LANC = 'NV' AND P.MODULO = 'PPA'");
}

QString sqlUnidadeOrcamentaria(const ContextoSagres& ctx)
{
    const QString filtro = ctx.filtroEmpresa(QStringLiteral("D"));
    const QString envio = ctx.janeiro()
        ? QString()
        : QStringLiteral(" AND (T.DT_INSERIR >= %1 AND T.DT_INSERIR <= %2) ").arg(ctx.sDtIni, ctx.sDtFim);
    const QString nome = QStringLiteral("SUBSTRING(COALESCE(T.NOME, '') FROM 1 FOR 60)");
    const QString codigo = QStringLiteral("CAST(COALESCE(E.CODAUDESP, 0) AS INTEGER)");
    // Whether each unit is registered this year is part of the same selection.
    return QStringLiteral(
        "SELECT U.UNIDADE, U.NOME, U.CODAUDESP, "
        "CASE WHEN EXISTS (SELECT 1 FROM TABUNIDADE X WHERE X.CODLO = U.UNIDADE) THEN 1 ELSE 0 END AS CADASTRADA "
        "FROM ("
        "SELECT T.CODLO AS UNIDADE, %1 AS NOME, %2 AS CODAUDESP "
        "FROM TABUNIDADE T INNER JOIN DESDIS D ON D.CODLO = T.CODLO "
        "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
        "WHERE (D.EXTRA = 'N') AND (COALESCE(T.CODLO, '') <> '') %3 %4 "
        "UNION "
        "SELECT P.CODLO_ANT, %1, %2 "
        "FROM DESPES P LEFT JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
        "INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
        "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
        "WHERE (D.EMPRESA IS NOT NULL) AND (COALESCE(P.CODLO_ANT, '') <> '') %3 %4 "
        "UNION "
        "SELECT P.CODLO_ANT, %1, %2 "
        "FROM CALCULA_APAGAR(%5) C INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
        "INNER JOIN DESPES P ON P.PKEMP = C.PKEMP "
        "LEFT JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
        "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
        "WHERE (D.BALCO LIKE '3211%') AND (C.VADEM > 0) AND (COALESCE(P.CODLO_ANT, '') <> '') %3 %4"
        ") U").arg(nome, codigo, filtro, envio, ctx.sDtIni);
}

QString sqlProgramas(const ContextoSagres& ctx)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS FROM TABPROGRAMA A "
        "LEFT JOIN PPATABPROGRAMAS B ON B.PROGRAMA = A.PROGRAMA ");
    if (!ctx.janeiro())
        sql += QStringLiteral(" WHERE (A.DT_INSERIR >= %1 AND A.DT_INSERIR <= %2)").arg(ctx.sDtIni, ctx.sDtFim);
    return sql;
}

QString sqlAcao(const ContextoSagres& ctx)
{
    // Every action once, in the order of its columns. (Joining the budget
    // lines here would only repeat actions that DISTINCT then removes, at the
    // price of a scan of the budget lines per action.)
    QString sql = QStringLiteral(
        "SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME, %1 AS TIPO_ACAO "
        "FROM TABPROJATIV ")
        .arg(TipoAcaoSql.arg(QStringLiteral("TABPROJATIV")));
    if (!ctx.janeiro())
        sql += QStringLiteral(" WHERE (TABPROJATIV.DT_INSERIR >= %1 AND TABPROJATIV.DT_INSERIR <= %2)")
                   .arg(ctx.sDtIni, ctx.sDtFim);
    return sql;
}

// The allocations of file 5 in the month (January: all of them).
QString envioDotacao(const ContextoSagres& ctx)
{
    return ctx.janeiro()
        ? QStringLiteral(" AND (D.EXTRA = 'N') ")
        : QStringLiteral(" AND (D.DT_INSERIR>= %1 AND D.DT_INSERIR<= %2) AND (D.EXTRA = 'N') ")
              .arg(ctx.sDtIni, ctx.sDtFim);
}

QString sqlDotacao(const ContextoSagres& ctx)
{
    return QStringLiteral(
        "SELECT T.CODLO AS UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, "
        "D.GRUPO, D.MODALIDADE, D.ELEMENTO, V.VINCODIGO_TCE, %1 AS TIPO_ACAO, "
        "SUM(COALESCE(D.DOTAC, 0)) AS VALOR "
        "FROM DESDIS D "
        "INNER JOIN TABUNIDADE T ON T.CODLO = D.CODLO "
        "INNER JOIN TABPROJATIV A ON A.PROJATIV = D.PROJATIV "
        "INNER JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO "
        "WHERE (NOT D.FUNCAO IS NULL) %2 %3 "
        "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11")
        .arg(TipoAcaoSql.arg(QStringLiteral("A")), ctx.filtroEmpresa(QStringLiteral("D")), envioDotacao(ctx));
}

// The function code of every allocation of file 5, checked apart from the records.
QString sqlFuncoesDotacao(const ContextoSagres& ctx)
{
    return QStringLiteral(
        "SELECT DISTINCT D.EMPRESA, D.FICHA, D.FUNCAO, D.DOTAC FROM DESDIS D "
        "WHERE (NOT D.FUNCAO IS NULL) %1 %2").arg(ctx.filtroEmpresa(QStringLiteral("D")), envioDotacao(ctx));
}

// Accounts the court expects that the chart may lack.
struct ContaFixa { const char* balco; const char* titco; char natureza, escrituracao, tipo, sistema; };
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

QString sqlElencoContas()
{
    QString sql = QStringLiteral(
        "SELECT C.BALCO, C.TITCO, "
        "CASE WHEN C.D_C = 'D' THEN '0' WHEN C.D_C = 'C' THEN '1' ELSE '2' END AS NATUREZA, "
        "C.ESCRITURACAO, C.TIPO, C.FUNCAO, "
        "CASE WHEN C.GRUPO = 'O' THEN '1' WHEN C.GRUPO = 'C' THEN '4' ELSE '3' END AS SISTEMA "
        "FROM CONPLA_TCE C");
    for (const ContaFixa& f : ContasFixas)
        sql += QStringLiteral(" UNION SELECT '%1', '%2', '%3', '%4', '%5', NULL, '%6' FROM RDB$DATABASE")
                   .arg(QString::fromLatin1(f.balco), QString::fromUtf8(f.titco), QChar::fromLatin1(f.natureza),
                        QChar::fromLatin1(f.escrituracao), QChar::fromLatin1(f.tipo), QChar::fromLatin1(f.sistema));
    sql += QStringLiteral(" ORDER BY 1");
    return sql;
}

// January: the entities whose cash account file 6 adds.
QString sqlCaixasElenco()
{
    return QStringLiteral(
        "SELECT DISTINCT E.CODAUDESP FROM TABEMPRESA E WHERE (E.CODAUDESP IS NOT NULL) ORDER BY 1");
}

QString sqlCadastroContas(const ContextoSagres& ctx)
{
    QString sql = QStringLiteral(
        "SELECT  DESCON.CONTA, DESCON.BANCO, DESCON.AGENCIA, DESCON.RECUR,  DESCON.BALCO_TCE, "
        "DESCON.EMPRESA, DESCON.CONTAC, DESCON.CLASSPI,  TABEMPRESA.CODAUDESP FROM DESCON "
        "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = DESCON.EMPRESA ");
    if (ctx.janeiro())
        sql += QStringLiteral(" WHERE DESCON.BALCO_TCE NOT LIKE '111110100%' ");
    else
        sql += QStringLiteral(" WHERE DESCON.BALCO_TCE NOT LIKE '111110100%' AND (DESCON.DT_INSERIR >= %1 "
                              "AND DESCON.DT_INSERIR<= %2)").arg(ctx.sDtIni, ctx.sDtFim);
    sql += ctx.filtroEmpresa(QStringLiteral("DESCON"));
    return sql;
}

} // namespace

QStringList GeradorSagres::selecoes(int numero) const
{
    switch (numero) {
    case 1: return m_ctx.chINICIAL ? QStringList() : QStringList{sqlOrcamento()};
    case 2: return {sqlUnidadeOrcamentaria(m_ctx)};
    case 3: return {sqlProgramas(m_ctx)};
    case 4: return {sqlAcao(m_ctx)};
    case 5: return {sqlDotacao(m_ctx), sqlFuncoesDotacao(m_ctx)};
    case 6:
        if (!m_ctx.chElenco)
            return {};
        return m_ctx.janeiro() ? QStringList{sqlElencoContas(), sqlCaixasElenco()} : QStringList{sqlElencoContas()};
    case 7: return {sqlCadastroContas(m_ctx)};
    default: return {};
    }
}

// ---- 1. Orcamento.txt ------------------------------------------------------

void GeradorSagres::Orcamento()
{
    ArquivoSagres arq(m_ctx, 1);
    if (m_ctx.chINICIAL) {
        arq.semInformacao();
        arq.conclui();
        return;
    }
    Consulta c = seleciona(sqlOrcamento());
    Linha linha(c);
    if (c.IsEmpty()) {
        arq.erro(1, QStringLiteral("PPA/LDO"), QStringLiteral("0"), QStringLiteral("CADASTRO NÃO ENCONTRADO"),
                 QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO"));
        arq.semInformacao();
        arq.conclui();
        return;
    }
    arq.iniciaLinhas(c.RecordCount());
    // Only the first row is used.
    const int ano = m_ctx.AnoExercicio.toInt();
    const QDate dtPpa = linha.data("DTVIGENCIA_PPA");
    const QDate dtLdo = linha.data("DTVIGENCIA_LDO");
    const QDate dtLoa = linha.data("DTVIGENCIA_LOA");
    const QString leiPpa = linha.texto("LEI_PPA");
    const QString leiLdo = linha.texto("LEI_LDO");
    const QString leiOrc = linha.texto("LEI_ORC");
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
    r.zeros()
        .branco(m_ctx.AnoExercicio, 4)
        .data(dtLoa)
        .branco(FormataCodigo(leiOrc, 5) + m_ctx.AnoExercicio, 9)
        .data(dtLdo)
        .branco(FormataCodigo(leiLdo, 5) + m_ctx.AnoExercicio, 9)
        .data(dtPpa)
        .branco(FormataCodigo(leiPpa, 5) + m_ctx.AnoExercicio, 9)
        .zeros();
    arq.escreve(r);
    arq.conclui();
}

// ---- 2. UnidadeOrcamentaria.txt --------------------------------------------

void GeradorSagres::UnidadeOrcamentaria()
{
    ArquivoSagres arq(m_ctx, 2);
    Consulta c = seleciona(sqlUnidadeOrcamentaria(m_ctx));
    Linha linha(c);
    const QString tipo = QStringLiteral("UNIDADE ORCAMENTARIA");
    arq.porLinha(c, [&] {
        const QString unidade = linha.texto("UNIDADE");
        const QString nomeUnidade = linha.texto("NOME");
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
        r.zeros()
            .zerosEsquerda(unidade, 10)
            .texto(nomeUnidade, 50)
            .codigo(linha.texto("CODAUDESP"), 6)
            .zeros();
        arq.escreve(r);
    });
    arq.conclui();
}

// ---- 3. Programas.txt ------------------------------------------------------

void GeradorSagres::Programas()
{
    ArquivoSagres arq(m_ctx, 3);
    Consulta c = seleciona(sqlProgramas(m_ctx));
    Linha linha(c);
    arq.porLinha(c, [&] {
        const QString programa = linha.texto("PROGRAMA");
        const QString nome = linha.texto("NOME");
        QString objetivos = linha.texto("OBJETIVOS");
        if (nome.trimmed().isEmpty())
            arq.erro(3, QStringLiteral("PROGRAMAS"), programa, QStringLiteral("DENOMINACAO DO PROGRAMA INVALIDO"),
                     QStringLiteral("INFORME NO MODULO PPA/LDO MENU CADASTRO, TABELA DE PROGRAMAS"));
        if (objetivos.trimmed().isEmpty())
            objetivos = QStringLiteral("NADA INFORMADO");
        // The last position of the name and of the objectives is always a blank.
        RegistroSagres r;
        r.zeros()
            .codigo(programa, 4)
            .branco(RemoveQuebraLinha(LimpaTexto(nome)).left(69), 70)
            .branco(RemoveQuebraLinha(LimpaTexto(objetivos)).left(149), 150)
            .zeros();
        arq.escreve(r);
    });
    arq.conclui();
}

// ---- 4. Acao.txt -----------------------------------------------------------

void GeradorSagres::Acao()
{
    ArquivoSagres arq(m_ctx, 4);
    Consulta c = seleciona(sqlAcao(m_ctx));
    Linha linha(c);
    arq.porLinha(c, [&] {
        const QString projativ = linha.texto("PROJATIV");
        const QString nome = linha.texto("NOME");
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
    arq.conclui();
}

// ---- 5. Dotacao.txt --------------------------------------------------------

void GeradorSagres::Dotacao()
{
    ArquivoSagres arq(m_ctx, 5);
    Consulta c = seleciona(sqlDotacao(m_ctx));
    Linha linha(c);
    const QString zeros38 = FormataCodigo(QStringLiteral("0"), 38);
    arq.porLinha(c, [&] {
        const QString unidade = linha.texto("UNIDADE");
        QString elemento = linha.texto("ELEMENTO").trimmed();
        if (elemento.isEmpty() || elemento == QLatin1String("00")) {
            elemento = QStringLiteral("99");
        } else {
            if (!m_ctx.cdsElemXML || !m_ctx.cdsElemXML->carregada())
                throw ErroSagres(QStringLiteral(
                    "A lista de elementos de despesa do SAGRES (%1) não foi carregada.\n"
                    "Sem ela o arquivo %2 não pode ser gerado: faça o Download do Módulo "
                    "Arquivos Auxiliares (Tabdef) e gere os arquivos novamente.")
                    .arg(ElementosDespesa::nomeArquivo(), arq.item().arquivo));
            if (!m_ctx.cdsElemXML->contem(elemento))
                arq.erro(22, QStringLiteral("DOTAÇÃO"),
                         QStringLiteral("CATEC: ") + linha.texto("CATEGORIA") + QLatin1Char('.') + linha.texto("GRUPO")
                             + QLatin1Char('.') + linha.texto("MODALIDADE") + QLatin1Char('.') + elemento
                             + QStringLiteral("  - UNIDADE: ") + unidade,
                         QStringLiteral("ELEMENTO DE DESPESA INVÁLIDO"),
                         QStringLiteral("INFORME NO MODULO CONTAS, DESPESA, MANUTENÇÃO DAS FICHAS"));
        }
        RegistroSagres r;
        r.zeros()
            .branco(m_ctx.AnoExercicio, 4)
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
            .valor(linha.campo("VALOR").AsDinheiro(), 16)
            .fixo(zeros38, 38);
        arq.escreve(r);
    });

    // Function codes above 28 (99 aside) are reported per allocation; a code
    // that is not a whole number is reported the same way.
    Consulta f = seleciona(sqlFuncoesDotacao(m_ctx));
    Linha funcoes(f);
    for (f.First(); !f.Eof(); f.Next()) {
        const QString funcao = funcoes.texto("FUNCAO");
        if (funcao.isEmpty())
            continue;
        bool numero = false;
        const qlonglong n = funcao.trimmed().toLongLong(&numero);
        if (numero && (n <= 28 || n == 99))
            continue;
        arq.erro(6, QStringLiteral("DOTAÇÃO"),
                 QStringLiteral("\"ENTIDADE \"") + funcoes.texto("EMPRESA") + QStringLiteral(", \"FICHA. \"")
                     + funcoes.texto("FICHA") + QStringLiteral(", \"FUNCAO. \"") + funcao,
                 QStringLiteral("CODIGO DA FUNÇÃO INVÁLIDO-CONFORME TABELA INTERNA 05 DO VIV-EZ"),
                 QStringLiteral("INFORME NO MODULO CONTAS, DESPESA, MANUTENÇÃO DAS FICHAS"));
    }
    arq.conclui();
}

// ---- 6. ElencoContas.txt ---------------------------------------------------

int GeradorSagres::NivelConta(const QString& c)
{
    const auto zeros = [&c](int de, int ate) { return c.mid(de - 1, ate - de + 1) == QString(ate - de + 1, QLatin1Char('0')); };
    const auto digito = [&c](int pos) { return pos <= c.size() ? c.at(pos - 1) : QChar(); };
    int nivel;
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

void GeradorSagres::ElencoContas()
{
    ArquivoSagres arq(m_ctx, 6);
    if (!m_ctx.chElenco) {
        arq.semInformacao();
        arq.conclui();
        return;
    }
    if (m_ctx.status)
        m_ctx.status->aguarda(true);
    Consulta c;
    try {
        c = seleciona(sqlElencoContas());
    } catch (...) {
        if (m_ctx.status)
            m_ctx.status->aguarda(false);
        throw;
    }
    if (m_ctx.status)
        m_ctx.status->aguarda(false);

    Linha linha(c);
    arq.porLinha(c, [&] {
        const QString balco = linha.texto("BALCO");
        QString descricao = LimpaTexto(RemoveQuebraLinha(linha.texto("FUNCAO"))).left(200);
        if (descricao.isEmpty())
            descricao = QStringLiteral("SEM DESCRIÇÃO INFORMADA");
        // Fields 6 and 8 both hold the description in the text form.
        const QString descricaoTexto = LimpaTexto(descricao);
        RegistroSagres r;
        r.zeros()
            .branco(m_ctx.AnoExercicio, 4)
            .zerosDireita(balco, 20)
            .texto(linha.texto("TITCO"), 80)
            .branco(balco.left(8), 8)
            .branco(descricaoTexto, 120)
            .branco(linha.texto("NATUREZA"), 1)
            .branco(descricaoTexto, 200)
            .branco(linha.texto("ESCRITURACAO"), 1)
            .branco(linha.texto("SISTEMA"), 1)
            .branco(balco, 1)   // the first digit: the account class
            .zerosDireita(ContaSuperior(balco), 20)
            .codigo(QString::number(NivelConta(balco)), 2)
            .zeros();
        arq.escreve(r);
    });

    if (m_ctx.janeiro()) {
        // The cash account of every entity with a SAGRES code.
        Consulta e = seleciona(sqlCaixasElenco());
        Linha caixas(e);
        const QString descricao = QStringLiteral(
            "REGISTRA O SOMATORIO DE NUMERARIOS EM ESPECIE E OUTROS VALORES EM TESOURARIA - SAGRES");
        for (e.First(); !e.Eof(); e.Next()) {
            const QString codigo = ZerosEsquerda(caixas.texto("CODAUDESP"), 6);
            const QString balco = QStringLiteral("11111") + QString::number(100 - codigo.right(2).toInt()).left(2)
                                  + QString(13, QLatin1Char('0'));
            RegistroSagres r;
            r.zeros()
                .branco(m_ctx.AnoExercicio, 4)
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
    arq.conclui();
}

// ---- 7. CadastroContas.txt -------------------------------------------------

void GeradorSagres::CadastroContas()
{
    ArquivoSagres arq(m_ctx, 7);
    Consulta c = seleciona(sqlCadastroContas(m_ctx));
    Linha linha(c);
    const QString tipo = QStringLiteral("CADASTRO DE CONTA BANCARIA");
    const QString solucao = QStringLiteral("INFORME NO MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO");
    arq.porLinha(c, [&] {
        const QString conta = linha.texto("CONTA");
        const QString banco = linha.texto("BANCO");
        const QString agencia = linha.texto("AGENCIA");
        const QString recur = linha.texto("RECUR");
        const QString balcoTce = linha.texto("BALCO_TCE");
        const QString digitosBanco = SoNumeros(banco);
        // A bank number made only of zeros is no bank, however many digits it has.
        if (!digitosBanco.isEmpty() && soZeros(digitosBanco) && !balcoTce.startsWith(QLatin1String("111110100")))
            arq.erro(7, tipo, conta, QStringLiteral("NUMERO DO BANCO INVALIDO"), solucao);
        if (conta.size() < 5)
            arq.erro(7, tipo, conta, QStringLiteral("NÚMERO DA CONTA INVALIDO(MENOR QUE 5 CARACTERES)"), solucao);
        if (agencia.isEmpty())
            arq.erro(7, tipo, conta, QStringLiteral("NUMERO DA AGENCIA INVALIDO"), solucao);
        if (recur.isEmpty())
            arq.erro(7, tipo, conta, QStringLiteral("TITULO DA CONTA INVALIDO"), solucao);
        if (recur.size() < 5)
            arq.erro(7, tipo, conta, QStringLiteral("TITULO DA CONTA INVALIDO"), solucao);
        if (linha.texto("CLASSPI").isEmpty())
            arq.erro(7, tipo, conta, QStringLiteral("CLASSIF. PE NÃO INFORMADA"), solucao);
        RegistroSagres r;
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
    arq.conclui();
}

} // namespace vivez
