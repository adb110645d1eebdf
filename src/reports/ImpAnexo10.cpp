/*
 * Builds the personnel expense report. It recreates the row file from the line table and copies it
 * to a working copy. Each value line is then filled from the previous and the current year's
 * databases into a 24-month calendar, where VALOR1 is January of the previous year. Subtotals, the
 * total and the net line are derived from the value lines by SEQ range and written back into the
 * working copy. The lines are laid out as two sections, each in two six-month halves. The button
 * handler runs the steps in order: month check, computation, preview, then encerra.
 */
#include "reports/ImpAnexo10.h"

#include "data/Conexao.h"
#include "data/Configuracao.h"
#include "platform/ClientDataSet.h"
#include "platform/Mensagens.h"
#include "reports/RelatorioLrf.h"
#include "platform/Meses.h"

#include <QFile>
#include <QPushButton>

#include <algorithm>

namespace vivez {

namespace {

// One report line. ID is the key written to and located in the row file. SEQ sets the print order,
// chooses the section (below 30 is the first) and decides which subtotal ranges include the line.
// A titulo of "VA" sums expenses, "VC" sums revenue, and "TI" lines are never queried.
struct DefLinha10 {
    const char* id;
    const char* nome;
    int seq;
    const char* titulo;
    const char* filtro;
};

// The lines and the condition that selects each line's entries.
const DefLinha10 Linhas10[] = {
    {"00010", "DESPESAS COM PESSOAL", 1, "TI", "H.CATEC LIKE '3.1.%' AND H.CATEC LIKE '3.3.90.00'"},
    {"00020", "  Despesas com Pessoal Ativo", 2, "VA", "H.CATEC LIKE '3.1.__.11%'"},
    {"00030", "  Mão de Obra Terceirizada", 3, "VA", "H.CATEC LIKE '3.1.__.34%'"},
    {"00040", "  Encargos Sociais", 4, "VA", "H.CATEC LIKE '3.1.__.13%'"},
    {"00050", "  Inativos", 5, "VA", "H.CATEC LIKE '3.1.__.01%'"},
    {"00060", "  Pensionistas", 6, "VA", "H.CATEC LIKE '3.1.__.03%'"},
    {"00070", "  Salário Família", 7, "VA", "H.CATEC LIKE '3.1.__.09%'"},
    {"00080", "  Setenças Judiciais do Período", 8, "VA", "H.CATEC LIKE '3.1.__.91%' AND H.TIPO='PE' "},
    {"00090", "  Outras Despesas com Pessoal", 9, "VA",
     "((H.CATEC LIKE '3.1.__.%' AND H.CATEC NOT LIKE '3.1.__.11%' AND  H.CATEC NOT LIKE '3.1.__.34%' AND H.CATEC "
     "NOT LIKE '3.1.__.13%' AND H.CATEC NOT LIKE '3.1.__.01%' AND H.CATEC NOT LIKE '3.1.__.03%' AND H.CATEC NOT "
     "LIKE '3.1.__.09%' AND NOT (H.CATEC LIKE '3.1.__.91%' AND  H.TIPO='PE')) OR (UPPER(CAST(SUBSTRING(PRODU FROM "
     "1 FOR 250) AS VARCHAR(250))) LIKE '%PASEP%' AND H.ELEMENTO=47))"},
    {"00100", " SubTotal", 10, "TI", ""},
    {"00110", "(-) DEDUÇÕES", 11, "TI", ""},
    {"00120", "  Indenização por Demissão", 12, "VA", "H.CATEC LIKE '3.1.__.94%' AND DESDIS.TIPO='ID'"},
    {"00130", "  Incentivos a Demissão Voluntária", 13, "VA", "H.CATEC LIKE '3.1.__.94%' AND DESDIS.TIPO='DV'"},
    {"00140", "  Decisão Judicial de Compet. Anterior", 14, "VA", "H.CATEC LIKE '3.1.__.91%' AND DESDIS.TIPO='DJ'"},
    {"00150", "  Inativos (Custeio Recursos Espec.)", 15, "VA",
     "(H.CATEC LIKE '3.1.__.01%' OR H.CATEC LIKE '3.1.__.03%' ) AND DESDIS.TIPO='PR'"},
    {"00160", " SubTotal", 16, "TI", ""},
    {"00170", "TOTAL", 20, "TI", ""},
    {"00180", "DESPESAS C/ PESSOAL INAT. E PENSIONISTA", 30, "TI", ""},
    {"00190", "  Despesas com Pessoal Inativo", 31, "VA", "H.CATEC LIKE '3.1.__.01%' AND DESDIS.TIPO='PR'"},
    {"00200", "  Despesas com Pensionistas", 32, "VA", "H.CATEC LIKE '3.1.__.03%' AND DESDIS.TIPO='PR'"},
    {"00210", "  Outros benefícios e Desp. com Inativos", 33, "VA", "H.CATEC LIKE '3.1.__.05%' AND DESDIS.TIPO='PR'"},
    {"00044", " SubTotal", 34, "TI", ""},
    {"00230", "(-) DEDUÇÕES", 35, "TI", ""},
    {"00240", "  Contribuições de Segurados", 36, "VC",
     "AND (CODRE LIKE '1210.29.07%' OR (CODRE LIKE '12%' AND (TIPO='CS' OR TIPO='CP' OR TIPO='CI')))"},
    {"00250", "TOTAL DAS DESPESAS LÍQUIDAS", 37, "TI", ""},
};

// A line's statement, its amounts summed by month of the entry. The
// condition is the program's own.
QString sqlLinha(const DefLinha10& l, bool legislativo)
{
    // VA lines query DESPES joined to its distribution; unless legislativo, entries of power '01'
    // are left out. The filter is wrapped in parentheses so its ORs stay inside the rest of the
    // WHERE.
    if (QLatin1String(l.titulo) == QLatin1String("VA"))
        return QStringLiteral("SELECT EXTRACT(MONTH FROM H.DATAE), SUM(H.VADEM) FROM DESPES H "
                              "INNER JOIN DESDIS ON DESDIS.FICHA=H.FICHA WHERE ")
               + (legislativo ? QString() : QStringLiteral("DESDIS.PODER<>'01' AND "))
               + QLatin1Char('(') + QString::fromUtf8(l.filtro) + QStringLiteral(") GROUP BY 1");
    // Any other titulo, which from calcula and instrucoes can only be "VC", queries RECEIT. The
    // filter is appended right after "DTLAN IS NOT NULL ", so it must start with its own AND, as
    // the 00240 filter does.
    return QStringLiteral("SELECT EXTRACT(MONTH FROM DTLAN), SUM(VAREC) FROM RECEIT "
                          "INNER JOIN RECDIS ON RECDIS.FICHA=RECEIT.FICHA WHERE DTLAN IS NOT NULL ")
           + QString::fromUtf8(l.filtro) + QStringLiteral(" GROUP BY 1");
}

// Adds each month's sum from the query onto the line's calendar slot. A deslocamento of 0 puts the
// previous year in VALOR1..12, and 12 puts the fiscal year in VALOR13..24. Rows whose month is
// outside 1..12 are dropped.
void somaPorMes(Conexao* conexao, const QString& sql, LinhaDp& l, int deslocamento)
{
    Consulta q(conexao);
    q.Unidirecional = true;
    q.setSQL(sql);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const int mes = q.Fields(0).AsInteger();
        if (mes < 1 || mes > 12)
            continue;
        // Example: deslocamento 12 and mes 3 give n 14, which is VALOR15, March of the fiscal
        // year. valorEm takes the 1-based n+1, so the amount already there is added to, not
        // replaced.
        const size_t n = size_t(deslocamento + mes - 1);
        l.valor[n] = QVariant::fromValue(l.valorEm(int(n) + 1) + q.Fields(1).AsDinheiro());
    }
}

} // namespace

// A null slot, as on a title line that got no computed values, reads as a zero Dinheiro, so any
// line can be summed without checking; n must be 1..24.
Dinheiro LinhaDp::valorEm(int n) const
{
    const QVariant& v = valor[size_t(n - 1)];
    return v.isNull() ? Dinheiro() : v.value<Dinheiro>();
}

// Sums the twelve-month window ending at the reference month: mes 3 sums VALOR4..VALOR15, April of
// the previous year to March of the fiscal year.
Dinheiro DespesaPessoal::total(const LinhaDp& l) const
{
    Dinheiro t;
    for (int n = mes + 1; n <= mes + 12; ++n)
        t += l.valorEm(n);
    return t;
}

// Example: mes 1 gives primeiro 2, so "Fevereiro/" of ano-1 " a Janeiro/" ano. Mes 12 gives
// primeiro 13 and (13-1)%12+1 = 1, so Janeiro to Dezembro of the same year.
QString DespesaPessoal::periodo() const
{
    // The window: months mes+1 .. mes+12 of the 24-month calendar.
    const int primeiro = mes + 1;   // 1..12: previous year; 13..24: fiscal year
    return (legislativo ? QStringLiteral("PODER LEGISLATIVO MUNICIPAL - ") : QStringLiteral("PODER EXECUTIVO MUNICIPAL - "))
           + NomeMes((primeiro - 1) % 12 + 1) + QLatin1Char('/')
           + QString::number(primeiro <= 12 ? ano - 1 : ano) + QStringLiteral(" a ")
           + NomeMes(mes) + QLatin1Char('/') + QString::number(ano);
}

QString TDespesaPessoal::arquivo(const QString& pasta)
{
    return pasta + QStringLiteral("LC101_ANX10.XML");
}

QString TDespesaPessoal::copiaTrabalho(const QString& pasta)
{
    return pasta + QStringLiteral("LC101_ANX10C.XML");
}

// Hands the line's five definition fields to GravaLinhaPorChave; the monthly values are not
// touched here.
void GravaLinhaAnexo10(ClientDataSet& cds, const QString& id, const QString& nome, const QString& filtro, int seq,
                       const QString& titulo)
{
    GravaLinhaPorChave(cds,
                       {{QStringLiteral("ID"), id},
                        {QStringLiteral("NOME"), nome},
                        {QStringLiteral("FILTRO"), filtro},
                        {QStringLiteral("SEQ"), seq},
                        {QStringLiteral("TITULO"), titulo}});
}

// Loads the freshly created row file, writes every line of Linhas10 into it in table order and
// saves it back. It then clears the file name and closes the dataset.
void PreencheLinhasAnexo10(ClientDataSet& cds, const QString& pasta)
{
    const QString arq = TDespesaPessoal::arquivo(pasta);
    cds.Close();
    cds.ClearFields();
    cds.LoadFromFile(arq);
    for (const DefLinha10& l : Linhas10)
        GravaLinhaAnexo10(cds, QLatin1String(l.id), QString::fromUtf8(l.nome), QString::fromUtf8(l.filtro), l.seq,
                          QLatin1String(l.titulo));
    cds.SaveToFile(arq);
    cds.SetFileName(QString());
    cds.Close();
}

// Rebuilds the row file from nothing on every call. The old file is deleted, the layout of ID,
// NOME, TITULO, SEQ, VALOR1..VALOR24, TOTAL and FILTRO is created and saved empty, and
// PreencheLinhasAnexo10 fills the lines. Any amounts stored in the file before are lost.
void CriaArquivoAnexo10(ClientDataSet& cds, const QString& pasta)
{
    const QString arq = TDespesaPessoal::arquivo(pasta);
    QFile::remove(arq);
    cds.Close();
    cds.ClearFields();
    cds.AddField(QStringLiteral("ID"), FieldType::String, 5);
    cds.AddField(QStringLiteral("NOME"), FieldType::String, 55);
    cds.AddField(QStringLiteral("TITULO"), FieldType::String, 2);
    cds.AddField(QStringLiteral("SEQ"), FieldType::Integer);
    // Twenty-four currency slots, the previous year then the fiscal year, matching LinhaDp::valor.
    for (int n = 1; n <= 24; ++n)
        cds.AddField(QStringLiteral("VALOR%1").arg(n), FieldType::Currency);
    cds.AddField(QStringLiteral("TOTAL"), FieldType::Currency);
    cds.AddField(QStringLiteral("FILTRO"), FieldType::String, 400);
    cds.CreateDataSet();
    cds.SaveToFile(arq);
    cds.Close();
    PreencheLinhasAnexo10(cds, pasta);
}

// Only queried lines give a statement, in table order; title lines are skipped just as calcula
// skips them.
QStringList TDespesaPessoal::instrucoes(bool legislativo)
{
    QStringList r;
    for (const DefLinha10& l : Linhas10)
        if (QLatin1String(l.titulo) != QLatin1String("TI"))
            r << sqlLinha(l, legislativo);
    return r;
}

// Example: "Camara Municipal" gives "CAM" and true, and "Prefeitura" gives "PRE" and false. Only a
// to z are shifted by 32, so accented letters keep their case.
bool TDespesaPessoal::legislativo(const QString& nomeCliente)
{
    QString inicio = nomeCliente.left(3);
    for (QChar& c : inicio)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return inicio == QLatin1String("CAM") || inicio == QStringLiteral("CÂM");
}

std::optional<DespesaPessoal> TDespesaPessoal::calcula(Conexao* atual, Conexao* anterior, const QString& pasta,
                                                       int ano, int mes, bool legislativo)
{
    {
        // Scoped so that the dataset that recreated the row file is closed and destroyed before
        // the file is copied.
        ClientDataSet cds;
        CriaArquivoAnexo10(cds, pasta);
    }
    const QString copia = copiaTrabalho(pasta);
    // QFile::copy does not overwrite, so a working copy left by an earlier run is removed first.
    QFile::remove(copia);
    if (!QFile::copy(arquivo(pasta), copia)) {
        // Nothing is computed on a copy that could not be made.
        Mensagens::texto(QStringLiteral("VIV-EZ"),
                         QStringLiteral("Erro ao Gerar o Relatorio!!!! Tente Novamente, persistindo o Erro entre em "
                                        "Contato com o Suporte da Carvendi"));
        return std::nullopt;
    }
    ClientDataSet cds;
    cds.LoadFromFile(copia);
    DespesaPessoal d;
    d.ano = ano;
    d.mes = mes;
    d.legislativo = legislativo;
    // Lines are taken in table order and read back from the row file. An ID the file lacks is
    // skipped, so it is absent from the result and from every later lookup.
    for (const DefLinha10& def : Linhas10) {
        if (!cds.Locate(QStringLiteral("ID"), QLatin1String(def.id)))
            continue;
        LinhaDp l;
        l.id = QLatin1String(def.id);
        l.nome = cds.FieldByName(QStringLiteral("NOME")).AsString();
        l.titulo = cds.FieldByName(QStringLiteral("TITULO")).AsString();
        l.seq = cds.FieldByName(QStringLiteral("SEQ")).AsInteger();
        // Value lines start at zero in all 24 slots, so valor[0] is non-null; the report uses this
        // to tell them from title lines. Title lines keep null slots unless a subtotal is assigned
        // below.
        if (l.titulo != QLatin1String("TI")) {
            for (QVariant& v : l.valor)
                v = QVariant::fromValue(Dinheiro());
            const QString sql = sqlLinha(def, legislativo);
            // Without a previous-year connection, VALOR1..12 stay zero.
            if (anterior)
                somaPorMes(anterior, sql, l, 0);
            somaPorMes(atual, sql, l, 12);
        }
        d.linhas << l;
    }
    std::stable_sort(d.linhas.begin(), d.linhas.end(), [](const LinhaDp& a, const LinhaDp& b) { return a.seq < b.seq; });
    // The pointers into d.linhas are taken after the sort and stay valid, because the list is not
    // changed again in this function.
    auto linha = [&d](const char* id) -> LinhaDp* {
        for (LinhaDp& l : d.linhas)
            if (l.id == QLatin1String(id))
                return &l;
        return nullptr;
    };
    // Sums, slot by slot, every non-title line whose SEQ is in [de, ate]; title lines, including
    // earlier subtotals, are never added. Example: soma(0, 10) adds SEQ 2 to 9, and soma(11, 16)
    // adds SEQ 12 to 15.
    auto soma = [&d](int de, int ate) {
        std::array<QVariant, 24> t;
        for (int n = 1; n <= 24; ++n) {
            Dinheiro s;
            for (const LinhaDp& l : d.linhas)
                if (l.titulo != QLatin1String("TI") && l.seq >= de && l.seq <= ate)
                    s += l.valorEm(n);
            t[size_t(n - 1)] = QVariant::fromValue(s);
        }
        return t;
    };
    auto diferenca = [](const LinhaDp& a, const LinhaDp& b) {
        std::array<QVariant, 24> t;
        for (int n = 1; n <= 24; ++n)
            t[size_t(n - 1)] = QVariant::fromValue(a.valorEm(n) - b.valorEm(n));
        return t;
    };
    // Each derived line is computed only if the lines it needs were found. Otherwise it keeps its
    // null slots and prints empty.
    LinhaDp* sub1 = linha("00100");
    LinhaDp* sub2 = linha("00160");
    LinhaDp* total = linha("00170");
    LinhaDp* sub3 = linha("00044");
    LinhaDp* contrib = linha("00240");
    LinhaDp* liquido = linha("00250");
    if (sub1)
        sub1->valor = soma(0, 10);
    if (sub2)
        sub2->valor = soma(11, 16);
    // TOTAL (00170) is the first subtotal less the deductions, slot by slot.
    if (total && sub1 && sub2)
        total->valor = diferenca(*sub1, *sub2);
    if (sub3)
        sub3->valor = soma(31, 33);
    // The net line is the inactive and pensioner subtotal less the insured's contributions (00240,
    // SEQ 36).
    if (liquido && sub3 && contrib)
        liquido->valor = diferenca(*sub3, *contrib);

    // The computed lines on the working copy.
    for (const LinhaDp& l : d.linhas) {
        // All 24 slots of each line are written, nulls included, so title lines stay null in the
        // saved copy.
        if (!cds.Locate(QStringLiteral("ID"), l.id))
            continue;
        cds.Edit();
        for (int n = 1; n <= 24; ++n)
            cds.FieldByName(QStringLiteral("VALOR%1").arg(n)).SetValue(l.valor[size_t(n - 1)]);
        cds.Post();
    }
    // The working copy is saved here so that encerra can keep it as the period file.
    cds.SaveToFile(copia);
    return d;
}

void TDespesaPessoal::encerra(const QString& pasta, int mes)
{
    const QString copia = copiaTrabalho(pasta);
    // Only the end of each four-month period keeps the copy: mes 4 becomes LC101_DP04.XML, 8
    // becomes LC101_DP08.XML and 12 becomes LC101_DP12.XML. The copy is deleted in every case.
    if (mes == 4 || mes == 8 || mes == 12) {
        ClientDataSet cds;
        cds.LoadFromFile(copia);
        cds.SaveToFile(pasta + QStringLiteral("LC101_DP") + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'))
                       + QStringLiteral(".XML"));
    }
    QFile::remove(copia);
}

std::unique_ptr<Relatorio> CriaRelatorioAnexo10(const DespesaPessoal& d, const QString& cidade)
{
    auto rel = std::make_unique<Relatorio>(QStringLiteral("ImpAnexo10"));
    rel->tituloJanela = QStringLiteral("Anexo I Modelo 10");
    rel->orientacao = Orientacao::Paisagem;
    const double largura = rel->larguraUtil();
    const double y = MontaCabecalhoAnexo(*rel, QStringLiteral("DEMONSTRATIVO DAS DESPESAS COM PESSOAL E PREVIDENCIÁRIAS"),
                                         QStringLiteral("Anexo I - Modelo 10 - RGF"));
    Banda& cab = rel->cabecalhoPagina;
    cab.adicionaRotulo(QStringLiteral("muni"), 0, y + 1, largura / 3, 4, QStringLiteral("MUNICIPIO: ") + cidade);
    // The window: months m+1 .. m+12 of the 24-month calendar.
    const int m = d.mes;
    Componente& peri = cab.adicionaRotulo(QStringLiteral("peri"), largura / 3, y + 1, 2 * largura / 3, 4, d.periodo());
    peri.alinhamento = Alinhamento::Direita;
    peri.fonte.negrito = true;
    cab.altura = y + 6;

    // The month's place in the window over its name; "Totais" over nothing.
    TabelaMeses t(7);
    // Each cab list starts with an empty heading over the line names; the sobre lists have none,
    // because they sit over the value columns only. Example for m 3: i 0 gives Abril with "11º
    // mes", i 10 gives Fevereiro with "1º mes", and i 11 gives Março with "Mes".
    QStringList cab1{QString()}, cab2{QString()}, sobre1, sobre2;
    for (int i = 0; i < 12; ++i) {
        QStringList& cab = i < 6 ? cab1 : cab2;
        QStringList& sobre = i < 6 ? sobre1 : sobre2;
        cab << NomeMes((m + i) % 12 + 1);
        sobre << (i < 11 ? QStringLiteral("%1º mes").arg(11 - i) : QStringLiteral("Mes"));
    }
    sobre2 << QStringLiteral("Totais");
    for (int secao = 1; secao <= 2; ++secao)
        for (int parte = 1; parte <= 2; ++parte)
            for (const LinhaDp& l : d.linhas) {
                // A SEQ below 30 goes to section 1 and the rest to section 2; each line is added
                // once per half.
                if ((secao == 1) != (l.seq < 30))
                    continue;
                QList<QVariant> v;
                // A null first slot marks a line without values; all its cells are left empty, the
                // total included.
                const bool titulo = l.valor[0].isNull();
                // Part 1 shows window positions 0..5, and part 2 shows positions 6..11 plus the
                // window total. valorEm(m+1+i) stays within 1..24 because m is 1..12.
                for (int i = parte == 1 ? 0 : 6; i < (parte == 1 ? 6 : 12); ++i)
                    v << (titulo ? QVariant() : ValorRelatorio(l.valorEm(m + 1 + i)));
                if (parte == 2)
                    v << (titulo ? QVariant() : ValorRelatorio(d.total(l)));
                t.adiciona(secao, parte, parte == 1 ? cab1 : cab2, l.nome, v, parte == 1 ? sobre1 : sobre2);
            }
    MontaTabelaMeses(*rel, t, 70, true);
    rel->componente(QStringLiteral("lblPagina"))->digitosPagina = 2;   // "Página 01 de 02"
    // Each section's legal reference, on every page of the section.
    Banda& secao = rel->grupo(QStringLiteral("grpSecao"))->cabecalho;
    secao.altura = 5;
    const QString artigos[] = {
        QStringLiteral("( Artigo 22 ; Artigo  59, § 1º, Incisos II e IV e § 2º da Lei Complementar 101/00; §§ 1º e "
                       "2º do Artigo 2º da Lei Federal nº 9717/98)"),
        QStringLiteral("( Artigos 22 e  59, Inciso II e IV, da Lei Complementar 101/00 )")};
    for (int i = 0; i < 2; ++i) {
        Componente& art = secao.adicionaRotulo(QStringLiteral("lblArtigo%1").arg(i + 1), 0, 0.5, largura, 4, artigos[i]);
        art.alinhamento = Alinhamento::Centro;
        // Both labels sit in the same group header, and each shows only when the context's SECAO
        // equals its section number.
        art.visivelSe = [i](const Contexto& c) { return c.texto(QStringLiteral("SECAO")) == QString::number(i + 1); };
    }
    // Left to right: head of the body, accountant, treasurer (internal control).
    MontaAssinaturas(rel->sumario, 2, largura, {2, 1, 3});
    return rel;
}

TImpAnexo10::TImpAnexo10(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("ImpAnexo10"), parent)
{
    setWindowTitle(QStringLiteral("Anexo I Modelo 10"));
    SpeedButton1->setObjectName(QStringLiteral("btncalcula"));
}

void TImpAnexo10::SpeedButton1Click()
{
    // An empty or non-numeric combo gives 0 and stops with the message.
    const int mes = combomes.left(2).toInt();
    if (mes < 1 || mes > 12) {
        Mensagens::texto(QStringLiteral("VIV-EZ"), QStringLiteral("Especifique o Mês!"));
        return;
    }
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    const QString pasta = CaminhoPorCodigo(QStringLiteral("D"));
    // The previous-year connection may be null, and then VALOR1..12 stay zero. A failed copy gives
    // nothing, and the handler stops without a preview.
    const std::optional<DespesaPessoal> d =
        TDespesaPessoal::calcula(conexao(), m_sessao.conectaAnoAnterior(), pasta, cliente.ano, mes,
                                 TDespesaPessoal::legislativo(cliente.nome));
    if (!d)
        return;
    auto rel = CriaRelatorioAnexo10(*d, cliente.cidade);
    VisualizaRelatorio(*rel, objectName(), cliente, QString());
    // Runs after VisualizaRelatorio returns, keeping the working copy for months 4, 8 and 12 and
    // then deleting it.
    TDespesaPessoal::encerra(pasta, mes);
}

} // namespace vivez
