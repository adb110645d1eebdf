/*
 * Lists the commitments of a budget unit whose entity's SAGRES code differs from a given one, and
 * previews them as a report. The constructor builds one fixed query from two SELECTs that share a
 * column list and their conditions. CodigoSagres finds the code to compare against, Abre binds the
 * date, unit and code parameters and reopens cdsRel, and Monta lays the report out over cdsRel.
 * Imprime runs them in that order and stops with a message when the unit yields no code.
 */
#include "registrations/RelUnidadeEntidade.h"

#include "data/Configuracao.h"
#include "platform/Mensagens.h"
#include "platform/report/Relatorio.h"
#include "ui/ListaListrada.h"

namespace vivez {

namespace {

// The columns both parts deliver; `origem` holds the joins and conditions.
QString parte(const QString& origem)
{
    // Both halves of the UNION must deliver the same seven columns in the same order, so they come
    // from here. The WHERE ends with a space so that callers can append further AND conditions
    // directly.
    return QStringLiteral(
               "SELECT D.EMPRESA AS ENTIDADE, P.NEMPG AS EMPENHO, "
               "CAST(SUBSTRING(P.CODLO_ANT FROM 1 FOR 2) AS VARCHAR(2)) AS PODER, "
               "CAST(SUBSTRING(P.CODLO_ANT FROM 2 FOR 5) AS VARCHAR(5)) AS UNI_ORC, "
               "CAST(COALESCE(E.CODAUDESP, 0) AS INTEGER) AS SAGRES, "
               "CAST(U.NOME AS VARCHAR(60)) AS NOME, CAST(A.CPF AS VARCHAR(15)) AS CPF ")
           + origem
           + QStringLiteral(" LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
                            "LEFT JOIN TCEPI_GESTOR G ON G.UNIDADE = P.CODLO_ANT "
                            "LEFT JOIN TCEPI_AGENTEPOLITICO A ON A.CODIGO = G.CODIGO_AG "
                            "WHERE P.CODLO_ANT = :CODLO AND COALESCE(E.CODAUDESP, 0) <> :SAGRES ");
}

} // namespace

RelUnidadeEntidade::RelUnidadeEntidade(Conexao& conexao)
    : dspRel(conexao.banco())
    , m_conexao(conexao)
{
    // Commitments still payable at :DATA, limited to BALCO starting with 3211 and a positive
    // X.VADEM. TABUNIDADE is a LEFT JOIN here, so a commitment whose unit is not registered still
    // appears, with a null NOME.
    const QString aPagar = parte(QStringLiteral("FROM CALCULA_APAGAR(:DATA) X "
                                                "INNER JOIN DESDIS D ON D.FICHA = X.FICHA "
                                                "INNER JOIN DESPES P ON P.PKEMP = X.PKEMP "
                                                "LEFT JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT"))
                           + QStringLiteral("AND D.BALCO STARTING WITH '3211' AND X.VADEM > 0 ");
    // The year's commitments. The inner join on TABUNIDADE drops those whose unit is not
    // registered, and rows without an entity are left out.
    const QString doAno = parte(QStringLiteral("FROM DESPES P "
                                               "INNER JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT "
                                               "INNER JOIN DESDIS D ON D.FICHA = P.FICHA"))
                          + QStringLiteral("AND D.EMPRESA IS NOT NULL ");
    // UNION drops rows that come out identical from both parts. ORDER BY 1,2 sorts by entity, then
    // commitment. Each manager row of TCEPI_GESTOR for the unit adds its own row, carrying its
    // CPF.
    dspRel.SetCommandText(aPagar + QStringLiteral("UNION ") + doAno + QStringLiteral("ORDER BY 1,2"));
    cdsRel.SetName(QStringLiteral("cdsRel"));
    cdsRel.SetProvider(&dspRel);
    // Every open of the data set opens the connection first, so the provider's query runs on a
    // live connection.
    cdsRel.BeforeOpen = [this](ClientDataSet&) { m_conexao.Open(); };
}

RelUnidadeEntidade::~RelUnidadeEntidade() = default;

std::optional<int> RelUnidadeEntidade::CodigoSagres(const QString& codlo)
{
    m_conexao.Open();
    Consulta q(&m_conexao);
    // DISTINCT leaves one row per code, and an entity without CODAUDESP counts as 0. Only the
    // first row read is returned.
    q.setSQL(QStringLiteral("SELECT DISTINCT CAST(COALESCE(E.CODAUDESP, 0) AS INTEGER) AS SAGRES FROM TABUNIDADE T "
                            "INNER JOIN DESDIS D ON D.CODLO = T.CODLO "
                            "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
                            "WHERE COALESCE(T.CODLO, '') = :CODLO"));
    q.ParamByName(QStringLiteral("CODLO")).setAsString(codlo);
    q.Open();
    // A unit with no allocation gives no row; nullopt makes Imprime stop with its message.
    if (q.IsEmpty())
        return std::nullopt;
    q.First();
    return q.FieldByName(QStringLiteral("SAGRES")).AsInteger();
}

void RelUnidadeEntidade::Abre(const QString& codlo, int sagres, int ano)
{
    // The data set is closed first, so the new parameter values are used by the Open below.
    cdsRel.Close();
    // :DATA is 1 January of the year, e.g. ano 2014 hands 2014-01-01 to CALCULA_APAGAR.
    dspRel.Params().CreateParam(QStringLiteral("DATA")).SetAsDate(QDate(ano, 1, 1));
    dspRel.Params().CreateParam(QStringLiteral("CODLO")).SetAsString(codlo);
    dspRel.Params().CreateParam(QStringLiteral("SAGRES")).SetAsInteger(sagres);
    cdsRel.Open();
}

void RelUnidadeEntidade::Monta(Relatorio& r) const
{
    r.nome = QStringLiteral("RelUnidade");
    r.tituloJanela = QStringLiteral("Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes");
    r.papel = Papel::Carta;
    r.orientacao = Orientacao::Paisagem;

    Banda& c = r.cabecalhoPagina;
    c.altura = 22;
    Componente& titulo = c.adicionaRotulo(QStringLiteral("lblTitulo"), 0, 2, 200, 7,
                                          QStringLiteral("Empenhos Com Unidade Orçamentária Diferente no Exercício Atual"));
    titulo.fonte.negrito = true;
    titulo.fonte.tamanho = 12;
    Componente& pagina = c.adicionaNumeroPagina(QStringLiteral("ppSystemVariable1"), 200, 2, 59, 5);
    pagina.alinhamento = Alinhamento::Direita;

    struct Coluna {
        const char* rotulo;
        const char* campo;
        double x;
        double larg;
    };
    // Each header label and its detail field share x and width, so they line up. The last column
    // ends at 222 + 37 = 259, the width of the header line drawn below.
    static const Coluna colunas[] = {
        {"Entidadae", "ENTIDADE", 0, 20},   {"Empenho", "EMPENHO", 22, 22}, {"Poder", "PODER", 46, 14},
        {"Unidade Orc.", "UNI_ORC", 62, 24}, {"SAGRES", "SAGRES", 88, 20},   {"Descrição", "NOME", 110, 110},
        {"CPF Agente", "CPF", 222, 37},
    };
    for (const Coluna& col : colunas) {
        Componente& t = c.adicionaRotulo(QStringLiteral("lbl") + QLatin1String(col.campo), col.x, 14, col.larg, 5,
                                         QString::fromUtf8(col.rotulo));
        t.fonte.negrito = true;
        r.detalhe.adicionaCampo(QStringLiteral("db") + QLatin1String(col.campo), QLatin1String(col.campo), col.x, 0.5,
                                col.larg, 4);
    }
    c.adicionaLinha(QStringLiteral("linha"), 0, 20, 259);
    r.detalhe.altura = 5;
    // Every second line is shaded.
    r.detalhe.corAlternada = corBgr(14408667);
    r.defineDados(cdsRel);
}

bool RelUnidadeEntidade::Imprime(const QString& codlo, int ano)
{
    const std::optional<int> sagres = CodigoSagres(codlo);
    if (!sagres) {
        Mensagens::informa(QStringLiteral("Atenção"),
                           QStringLiteral("Nenhuma Entidade Localizada para o Código ( ") + codlo + QStringLiteral(" )"));
        return false;
    }
    Abre(codlo, *sagres, ano);
    Relatorio r;
    Monta(r);
    r.aplicaModelo(CaminhoPorCodigo(QStringLiteral("RTM")), QStringLiteral("frmRelUnidade"));
    r.visualiza();
    return true;
}

} // namespace vivez
