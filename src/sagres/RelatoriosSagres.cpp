/*
 * Lays out the SAGRES reports from a few shared builders. novo sets the name, window title and
 * margins. cabecalho stacks the titles and client lines into the page header. colunas adds column
 * headings below that header, with a matching detail field for each. grupo adds group breaks, and
 * memosErroSolucao adds the stretching error and solution memos. Each Cria function gives the
 * report its data and calls these builders. The data comes from the caller, except for the error
 * log, whose rows are sorted here, and the inconsistent entries, whose rows are paired here.
 * colunas reads the header band's height, so it must follow cabecalho.
 */
#include "sagres/RelatoriosSagres.h"

#include "sagres/LogErrosSagres.h"

#include "data/Conexao.h"

#include <algorithm>

namespace vivez {

namespace {

// The shade of the outer group header and of alternate detail rows.
const QColor Sombra(225, 232, 240);

FonteTexto fonte(double tamanho, bool negrito = false)
{
    FonteTexto f;
    f.tamanho = tamanho;
    f.negrito = negrito;
    return f;
}

// Page header of every report of the work area: the title, the client's
// lines, the page number and, below them, the column headings.
void cabecalho(Relatorio& r, const QStringList& titulos, const CabecalhoSagres& cab, bool comReferencia)
{
    const double largura = r.larguraUtil();
    Banda& b = r.cabecalhoPagina;
    double y = 0;
    for (int i = 0; i < titulos.size(); ++i) {
        Componente& t = b.adicionaRotulo(QStringLiteral("lblTitulo%1").arg(i + 1), 0, y, largura, 6, titulos[i]);
        t.fonte = fonte(11, true);
        t.alinhamento = Alinhamento::Centro;
        y += 6;
    }
    y += 1;
    b.adicionaRotulo(QStringLiteral("lblCliente"), 0, y, largura - 45, 4.5, cab.cliente).fonte = fonte(9, true);
    // The client lines leave the right 45 units for the page number and the fiscal year.
    Componente& pag = b.adicionaNumeroPagina(QStringLiteral("lblPagina"), largura - 45, y, 45, 4.5);
    pag.alinhamento = Alinhamento::Direita;
    y += 4.5;
    b.adicionaRotulo(QStringLiteral("lblEndereco"), 0, y, largura - 45, 4, cab.endereco);
    b.adicionaRotulo(QStringLiteral("lblExercicio"), largura - 45, y, 45, 4, QStringLiteral("Exercício: ") + cab.exercicio)
        .alinhamento = Alinhamento::Direita;
    y += 4;
    b.adicionaRotulo(QStringLiteral("lblCGC"), 0, y, largura - 45, 4, QStringLiteral("CNPJ: ") + cab.cgc);
    // Only the error log asks for the reference; its label is 60 wide, so it reaches further left
    // than the 45-wide column above it.
    if (comReferencia)
        b.adicionaRotulo(QStringLiteral("lblReferencia"), largura - 60, y, 60, 4,
                         QStringLiteral("Referência: ") + cab.referencia)
            .alinhamento = Alinhamento::Direita;
    y += 5;
    b.adicionaLinha(QStringLiteral("linCabecalho"), 0, y, largura);
    // The band ends just below the rule; colunas starts its headings there.
    b.altura = y + 1;
}

// One column: heading text, field name, width, alignment of both heading and value, and a display
// mask (empty for none).
struct Coluna {
    const char* titulo;
    const char* campo;
    double largura;
    Alinhamento alinhamento;
    const char* mascara;
};

// Column headings under the page header and one field per column in the detail.
void colunas(Relatorio& r, const QList<Coluna>& cols)
{
    Banda& b = r.cabecalhoPagina;
    // Headings start at the header's current height, so cabecalho must have run first.
    const double y = b.altura;
    double x = 0;
    for (const Coluna& c : cols) {
        // Labels are named lblCol plus the field, and detail fields db plus the field;
        // CriaRelatorioINCLanc finds its second-column components by these names.
        Componente& t = b.adicionaRotulo(QStringLiteral("lblCol") + QString::fromLatin1(c.campo), x, y, c.largura, 4.5,
                                         QString::fromUtf8(c.titulo));
        t.fonte = fonte(8, true);
        t.alinhamento = c.alinhamento;
        Componente& f = r.detalhe.adicionaCampo(QStringLiteral("db") + QString::fromLatin1(c.campo),
                                                QString::fromLatin1(c.campo), x, 0, c.largura, 4,
                                                QString::fromLatin1(c.mascara));
        f.alinhamento = c.alinhamento;
        // Columns are 2 apart: widths 22 and 34 put the second column at 24 and the third at 60.
        x += c.largura + 2;
    }
    b.adicionaLinha(QStringLiteral("linColunas"), 0, y + 5, r.larguraUtil());
    // The header ends just under the rule under the headings; the detail band is 4.5 high for its
    // 4-high fields.
    b.altura = y + 6;
    r.detalhe.altura = 4.5;
}

// A group that breaks on `campo`, its header showing `rotulo` and the field;
// the outer group's header is shaded and in a larger type.
Grupo& grupo(Relatorio& r, const QString& nome, const QString& campo, const QString& rotulo, double x,
             double larguraRotulo, double larguraCampo, bool externo)
{
    Grupo& g = r.adicionaGrupo(nome, campo);
    // The outer group gets 9-point type, a 6-high shaded header and a top offset of 1. The inner
    // one gets 8-point type, 5 high, unshaded, at 0.5.
    const double tamanho = externo ? 9 : 8;
    const double y = externo ? 1 : 0.5;
    g.cabecalho.altura = externo ? 6 : 5;
    if (externo)
        g.cabecalho.corFundo = Sombra;
    g.cabecalho.adicionaRotulo(QStringLiteral("lbl") + campo, x, y, larguraRotulo, 4.5, rotulo).fonte =
        fonte(tamanho, true);
    // The value sits 1 past its label: at x 0 with a 14-wide label it starts at 15. It is bold
    // only in the outer group.
    g.cabecalho.adicionaCampo(QStringLiteral("db") + campo, campo, x + larguraRotulo + 1, y, larguraCampo, 4.5).fonte =
        fonte(tamanho, externo);
    return g;
}

// The error and its solution, memos one under the other from `y`.
void memosErroSolucao(Banda& d, double y, const QString& rotuloErro, const QString& rotuloSolucao, double largura)
{
    // The band is y plus 9: two 4-high memos 4.5 apart. Both wrap and stretch, and the solution is
    // anchored below the error, so a long error pushes it down.
    d.altura = y + 9;
    d.adicionaRotulo(QStringLiteral("lblErro"), 8, y, 18, 4, rotuloErro).fonte = fonte(8, true);
    Componente& erro = d.adicionaMemo(QStringLiteral("dbERRO"), 27, y, largura - 27, 4);
    erro.campo = QStringLiteral("ERRO");
    erro.quebraLinha = true;
    erro.estica = true;
    d.adicionaRotulo(QStringLiteral("lblSolucao"), 8, y + 4.5, 18, 4, rotuloSolucao).fonte = fonte(8, true);
    Componente& sol = d.adicionaMemo(QStringLiteral("dbSOLUCAO"), 27, y + 4.5, largura - 27, 4);
    sol.campo = QStringLiteral("SOLUCAO");
    sol.quebraLinha = true;
    sol.estica = true;
    sol.abaixoDe = QStringLiteral("dbERRO");
}

std::unique_ptr<Relatorio> novo(const QString& nome, const QString& janela)
{
    auto r = std::make_unique<Relatorio>(nome);
    r->tituloJanela = janela;
    r->margens = Margens{12, 10, 10, 10};
    return r;
}

} // namespace

CabecalhoSagres CabecalhoSagres::doCliente(Conexao* conexao, const QString& exercicio)
{
    CabecalhoSagres c;
    c.exercicio = exercicio;
    // Reads CLNT1, ENDERE and CGC from the row the opened CADCLI query stands on; referencia stays
    // empty for the caller to fill.
    Consulta q(conexao);
    q.setSQL(QStringLiteral("SELECT CLNT1, ENDERE, CGC FROM CADCLI"));
    q.Open();
    c.cliente = q.FieldByName(QStringLiteral("CLNT1")).AsString();
    c.endereco = q.FieldByName(QStringLiteral("ENDERE")).AsString();
    c.cgc = q.FieldByName(QStringLiteral("CGC")).AsString();
    return c;
}

std::shared_ptr<TabelaMemoria> TabelaDeConsulta(const Consulta& c)
{
    // Columns take the query's field names, and rows are copied in the order linhas gives them.
    auto t = std::make_shared<TabelaMemoria>(c.FieldNames());
    for (const QVariantList& linha : c.linhas())
        t->adicionaLinha(linha);
    return t;
}

std::unique_ptr<Relatorio> CriaRelatorioErros(const LogErrosSagres& log, const CabecalhoSagres& cab)
{
    auto r = novo(QStringLiteral("Relatorio"), QStringLiteral("Erros da Exportação SAGRES"));
    cabecalho(*r, {QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO SAGRES")}, cab, true);
    const double largura = r->larguraUtil();

    // Grouped by kind and key: the rows in that order, each group's rows in
    // the order they were logged.
    const QList<LinhaLogErros> todas = log.linhas();
    // The sort works on pointers into todas, which stays alive until the table below is filled.
    QList<const LinhaLogErros*> linhas;
    for (const LinhaLogErros& l : todas)
        linhas << &l;
    // stable_sort keeps the logging order within one TIPO and ID. Both compare case-insensitively,
    // like the log's keys: rows (B,1), (a,2), (A,1) come out as (A,1), (a,2), (B,1), so each
    // group's rows are adjacent.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaLogErros* a, const LinhaLogErros* b) {
        const int t = a->TIPO.compare(b->TIPO, Qt::CaseInsensitive);
        return t != 0 ? t < 0 : a->ID.compare(b->ID, Qt::CaseInsensitive) < 0;
    });
    auto dados = std::make_shared<TabelaMemoria>(
        QStringList{QStringLiteral("SEQ"), QStringLiteral("TIPO"), QStringLiteral("ID"), QStringLiteral("ERRO"),
                    QStringLiteral("SOLUCAO")});
    for (const LinhaLogErros* l : linhas)
        dados->adicionaLinha({l->SEQ, l->TIPO, l->ID, l->ERRO, l->SOLUCAO});
    r->defineDados(dados);

    // The outer group comes first; the inner ID header is indented to x 4 under the TIPO header.
    grupo(*r, QStringLiteral("GrupoTipo"), QStringLiteral("TIPO"), QStringLiteral("Tipo:"), 0, 14, largura - 15, true);
    grupo(*r, QStringLiteral("GrupoID"), QStringLiteral("ID"), QStringLiteral("ID:"), 4, 10, largura - 15, false);
    // The memos start at the top of the detail, since this report shows no other field there.
    memosErroSolucao(r->detalhe, 0, QStringLiteral("Erro:"), QStringLiteral("Solução:"), largura);
    return r;
}

std::unique_ptr<Relatorio> CriaRelErro(std::shared_ptr<const FonteLinhas> dados, const CabecalhoSagres& cab)
{
    auto r = novo(QStringLiteral("RelErro"), QStringLiteral("Problemas Encontrados"));
    cabecalho(*r, {QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS")}, cab, false);
    const double largura = r->larguraUtil();
    // The TIPO and CHAVE groups take the rows in the order the caller gives them.
    r->defineDados(std::move(dados));

    grupo(*r, QStringLiteral("GrupoTipo"), QStringLiteral("TIPO"), QStringLiteral("TIPO:"), 0, 14, 90, true);
    Grupo& gChave =
        grupo(*r, QStringLiteral("GrupoChave"), QStringLiteral("CHAVE"), QStringLiteral("CHAVE:"), 4, 16, 40, false);
    // The ENTIDADE label sits at 64, just past the CHAVE field, which starts at 21 (4 + 16 + 1)
    // and is 40 wide.
    gChave.cabecalho.adicionaRotulo(QStringLiteral("lblEntidade"), 64, 0.5, 20, 4, QStringLiteral("ENTIDADE:")).fonte =
        fonte(8, true);
    gChave.cabecalho.adicionaCampo(QStringLiteral("dbEMPRESA"), QStringLiteral("EMPRESA"), 85, 0.5, 20, 4);

    // The CAMPO line takes the first 4.5 of the detail, so the memos start there and the band is
    // 13.5 high.
    r->detalhe.adicionaRotulo(QStringLiteral("lblCampo"), 8, 0, 18, 4, QStringLiteral("CAMPO:")).fonte = fonte(8, true);
    r->detalhe.adicionaCampo(QStringLiteral("dbVALOR"), QStringLiteral("VALOR"), 27, 0, 60, 4);
    memosErroSolucao(r->detalhe, 4.5, QStringLiteral("ERRO:"), QStringLiteral("SOLUÇÃO:"), largura);
    return r;
}

std::unique_ptr<Relatorio> CriaRelUNIDADE(std::shared_ptr<const FonteLinhas> dados, const CabecalhoSagres& cab)
{
    auto r = novo(QStringLiteral("RelUNIDADE"), QStringLiteral("Unidades Orçamentárias Duplicadas"));
    // Two title lines make this header 6 taller than those of the one-title reports.
    cabecalho(*r,
              {QStringLiteral("RELAÇÃO DE EMPENHO COM UNIDADE ORÇAMENTÁRIA DIFERENTE"),
               QStringLiteral("OU GESTORES / ORDENADORES IGUAIS COM DUAS OU MAIS UNIDADES ORÇAMENTÁRIAS")},
              cab, false);
    r->defineDados(std::move(dados));
    colunas(*r, {{"Unidade", "CODLO", 22, Alinhamento::Esquerda, ""},
                 {"Cód. SAGRES", "CODAUDESP", 22, Alinhamento::Direita, ""},
                 {"Nome", "NOME", 92, Alinhamento::Esquerda, ""},
                 {"CPF do Gestor", "CPF", 28, Alinhamento::Esquerda, ""},
                 {"Entidade", "EMPRESA", 14, Alinhamento::Direita, ""}});
    // Alternate detail rows are shaded.
    r->detalhe.corAlternada = Sombra;
    return r;
}

std::unique_ptr<Relatorio> CriaRelatorioCheques(std::shared_ptr<const FonteLinhas> dados, const CabecalhoSagres& cab)
{
    auto r = novo(QStringLiteral("ppReport"), QStringLiteral("Ordens de Pagamento"));
    cabecalho(*r, {QStringLiteral("Relação de Ordens de Pagamentos com mais de um CHEQUE cadastrado")}, cab, false);
    r->defineDados(std::move(dados));
    colunas(*r, {{"Entidade", "EMPRESA", 20, Alinhamento::Direita, ""},
                 {"Ordem Pag.", "ORDPG", 25, Alinhamento::Direita, ""},
                 {"Ano", "ANO", 15, Alinhamento::Direita, ""},
                 {"Empenho", "NEMPG", 25, Alinhamento::Direita, ""},
                 {"Parcela", "NUMSUB", 18, Alinhamento::Direita, ""},
                 {"Qtd. de Cheques", "QTD", 28, Alinhamento::Direita, ""}});
    return r;
}

std::unique_ptr<Relatorio> CriaRelRestos(std::shared_ptr<const FonteLinhas> dados, const CabecalhoSagres& cab)
{
    auto r = novo(QStringLiteral("RelRestos"), QStringLiteral("Restos a Pagar"));
    cabecalho(*r, {QStringLiteral("RELAÇÃO DE RESTOS A PAGAR COM DATA DE EMPENHO IGUAL A DATA DO EXERCÍCIO")}, cab,
              false);
    r->defineDados(std::move(dados));
    colunas(*r, {{"Entidade", "EMPRESA", 20, Alinhamento::Direita, ""},
                 {"Empenho", "NEMPG", 25, Alinhamento::Direita, ""},
                 {"Data do Emp.", "DATAE", 25, Alinhamento::Centro, "dd/mm/yyyy"},
                 {"Valor Emp.", "VADEM", 35, Alinhamento::Direita, "#,0.00;-#,0.00"},
                 {"Ano do Restos", "ANO_RESTO", 25, Alinhamento::Direita, ""}});
    r->detalhe.corAlternada = Sombra;
    return r;
}

std::unique_ptr<Relatorio> CriaRelatorioINCLanc(const FonteLinhas& dados, const CabecalhoSagres& cab)
{
    auto r = novo(QStringLiteral("RelatorioINCLanc"), QStringLiteral("Lançamentos com Inconsistências"));
    cabecalho(*r, {QStringLiteral("RELAÇÃO DE LANÇAMENTOS COM INCONSISTÊNCIAS")}, cab, false);

    // Two columns across the page: entries 1 and 2 on the first line, 3 and 4
    // on the second...
    const int cEvento = dados.coluna(QStringLiteral("EVENTO"));
    const int cChave = dados.coluna(QStringLiteral("CHAVE"));
    const int cValor = dados.coluna(QStringLiteral("VALOR"));
    auto pares = std::make_shared<TabelaMemoria>(QStringList{
        QStringLiteral("EVENTO1"), QStringLiteral("CHAVE1"), QStringLiteral("VALOR1"), QStringLiteral("EVENTO2"),
        QStringLiteral("CHAVE2"), QStringLiteral("VALOR2")});
    // Entries are taken two at a time: five entries give three lines, the last holding entry 5 on
    // the left and nothing on the right.
    for (int i = 0; i < dados.linhas(); i += 2) {
        QVariantList l{dados.valor(i, cEvento), dados.valor(i, cChave), dados.valor(i, cValor)};
        // With an odd count the last line carries only the first three values.
        if (i + 1 < dados.linhas())
            l << dados.valor(i + 1, cEvento) << dados.valor(i + 1, cChave) << dados.valor(i + 1, cValor);
        pares->adicionaLinha(l);
    }
    r->defineDados(pares);
    // The left block spans 22, 34 and 28 with 2 between each, so EVENTO2 starts at 90. The loop
    // then moves the second block's headings and fields 6 to the right, to 96. A name it does not
    // find gives null and is skipped.
    colunas(*r, {{"Evento", "EVENTO1", 22, Alinhamento::Esquerda, ""},
                 {"Chave", "CHAVE1", 34, Alinhamento::Esquerda, ""},
                 {"Valor", "VALOR1", 28, Alinhamento::Direita, "#,0.00;-#,0.00"},
                 {"Evento", "EVENTO2", 22, Alinhamento::Esquerda, ""},
                 {"Chave", "CHAVE2", 34, Alinhamento::Esquerda, ""},
                 {"Valor", "VALOR2", 28, Alinhamento::Direita, "#,0.00;-#,0.00"}});
    // A gutter between the two columns of entries.
    for (const char* campo : {"EVENTO2", "CHAVE2", "VALOR2"})
        for (const QString& nome : {QStringLiteral("lblCol"), QStringLiteral("db")})
            if (Componente* c = r->componente(nome + QString::fromLatin1(campo)))
                c->area.translate(6, 0);
    return r;
}

} // namespace vivez
