/*
 * Computes the net current revenue of a bimester in fourteen monthly columns. Column 0 is the
 * bimester's last month, and each later column is one month earlier, reaching back into the
 * previous year. Line definitions and typed monthly amounts come from one row file per year, which
 * is created if missing and has its definitions rewritten on each run. Database sums of the
 * current and previous years are added per line, FUNDEF is replaced by its capped value, and the
 * subtotals and the net line are derived last. The result is shown as a two-part report and saved
 * as LC101_RCL plus the bimester number.
 */
#include "reports/ImpAnexo3.h"

#include "data/Conexao.h"
#include "data/Configuracao.h"
#include "platform/ClientDataSet.h"
#include "reports/RelatorioLrf.h"

#include <QFile>
#include <QHash>
#include <QProgressBar>
#include <QPushButton>

namespace vivez {

namespace {

// A line as written to the row file. RECEITA is the code the typed amounts are matched by, and a
// titulo of "TI" marks lines computed from others. tipo and filtro are carried into the file and
// the result but drive no computation here.
struct DefLinha3 {
    const char* id;
    const char* receita;
    const char* nome;
    const char* titulo;
    const char* tipo;
    const char* filtro;
};

const DefLinha3 Linhas3[] = {
    {"00010", "0100.00.00", "ADMINISTRACAO DIRETA", "VA", "", ""},
    {"00020", "0200.00.00", "ADMINISTRACAO INDIRETA", "TI", "", "+00030+00040+00050"},
    {"00030", "0300.00.00", "  Autarquias", "VA", "", ""},
    {"00040", "0400.00.00", "  Fundações Públicas", "VA", "", ""},
    {"00050", "0500.00.00", "  Empresas Públicas Dependentes", "VA", "", ""},
    {"00060", "0600.00.00", "  SubTotal", "TI", "", "+00010+00030+00040+00050"},
    {"00070", "0700.00.00", "(-) DEDUÇÕES", "TI", "", ""},
    {"00080", "1710.00.00", "  Receita Transf Intrag Adm Dir/Ind e Fund", "VA", "TI", ""},
    {"00090", "1210.29.00", "  Contrib Serv Reg Propr Previdência", "VA", "", ""},
    {"00100", "1210.46.00", "  Compensação Financ entre Reg Previdência", "VA", "", ""},
    {"00110", "1724.00.00", "  FUNDEF", "VA", "FU", ""},
    {"00120", "1900.00.00", "  Anulação de Restos a Pagar", "VA", "RP", ""},
    {"00130", "2000.00.00", "  Outras", "VA", "OD", ""},
    {"00140", "2100.00.00", "  SubTotal", "TI", "", "+00080+00090+00100+00110+00120+00130"},
    {"00300", "3000.00.00", "RECEITA CORRENTE LÍQUIDA", "TI", "", "00060+00140-"},
};

// The condition of each line read from the databases; the amounts are
// summed by month of the entry.
const QString SqlVinculo = QStringLiteral(
    "SELECT EXTRACT(MONTH FROM R.DTLAN), SUM(R.VAREC) FROM RECEIT R "
    "INNER JOIN RECDIS F ON F.FICHA = R.FICHA "
    "INNER JOIN VINCODIGO V ON V.VINGRUPO = F.VINGRUPO AND V.VINCODIGO = F.VINCODIGO WHERE ");
const QString SqlReceita = QStringLiteral(
    "SELECT EXTRACT(MONTH FROM R.DTLAN), SUM(R.VAREC) FROM RECEIT R "
    "INNER JOIN RECDIS F ON F.FICHA = R.FICHA WHERE ");

struct ConsultaLinha {
    const char* id;
    bool vinculo;
    const char* condicao;
};

// Only these ten lines are queried; the title lines are filled by totaliza, and the net line by
// subtraction.
const ConsultaLinha Consultas3[] = {
    {"00010", true, "F.CODRE LIKE '1%' AND V.CLASSE <> 'A' AND V.CLASSE <> 'L'"},
    {"00030", true, "F.CODRE LIKE '1%' AND V.CLASSE = 'A' AND V.TIPO = 'A'"},
    {"00040", true, "F.CODRE LIKE '1%' AND V.CLASSE = 'A' AND V.TIPO = 'F'"},
    {"00050", true, "F.CODRE LIKE '1%' AND V.CLASSE = 'A' AND V.TIPO = 'E'"},
    {"00080", false, "F.CODRE LIKE '171%' AND F.TIPO = 'TI'"},
    {"00090", false,
     "((SUBSTRING(F.CODRE FROM 1 FOR 10) IN ('1210.29.07','1210.29.08','1210.29.09','1210.29.10','1210.29.11',"
     "'1210.29.12')) OR (F.CODRE LIKE '12%' AND F.TIPO = 'CS'))"},
    {"00100", false, "((F.CODRE LIKE '1210.46%') OR (F.CODRE LIKE '12%' AND F.TIPO = 'CF'))"},
    {"00110", false, "(F.CODRE LIKE '1724%' AND F.TIPO = 'FU')"},
    {"00120", false, "(F.TIPO = 'RP')"},
    {"00130", false, "(F.TIPO = 'OD')"},
};

// FUNDEF (F) and its deductions (D, the collections of codes 97 and 95 with
// their sign turned) by month.
const QString SqlFundef = QStringLiteral(
    "SELECT EXTRACT(MONTH FROM R.DTLAN), "
    "SUM(IIF(F.CODRE LIKE '1724%', R.VAREC, 0)), "
    "SUM(IIF(F.CODRE LIKE '97%' OR F.CODRE LIKE '95%', R.VAREC, 0)) "
    "FROM RECEIT R INNER JOIN RECDIS F ON F.FICHA = R.FICHA "
    "WHERE F.CODRE LIKE '1724%' OR F.CODRE LIKE '97%' OR F.CODRE LIKE '95%' GROUP BY 1");

QString sqlLinha(const ConsultaLinha& c)
{
    // Base statement, then the condition, then the grouping by month; the condition needs no
    // leading AND because both bases end with WHERE.
    return (c.vinculo ? SqlVinculo : SqlReceita) + QLatin1String(c.condicao) + QStringLiteral(" GROUP BY 1");
}

using PorMes = std::array<Dinheiro, 13>;   // [1..12]

// GROUP BY gives one row per month, so each month is assigned, not added. Slot 0 stays zero, and
// months outside 1..12 are dropped.
PorMes somaPorMes(Conexao* conexao, const QString& sql)
{
    PorMes r{};
    Consulta q(conexao);
    q.Unidirecional = true;
    q.setSQL(sql);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const int mes = q.Fields(0).AsInteger();
        if (mes >= 1 && mes <= 12)
            r[size_t(mes)] = q.Fields(1).AsDinheiro();
    }
    return r;
}

// The typed amounts of a year's row file by line code.
QHash<QString, PorMes> digitados(const QString& arquivo)
{
    QHash<QString, PorMes> r;
    ClientDataSet cds;
    cds.LoadFromFile(arquivo);
    // Each row gives its twelve month fields by their capitalized unaccented names, and a missing
    // field leaves zero. Rows sharing a RECEITA code replace each other in the hash, so the last
    // one wins.
    for (cds.First(); !cds.Eof(); cds.Next()) {
        PorMes m{};
        for (int i = 1; i <= 12; ++i)
            if (Field* f = cds.FindField(NomeMesSemAcento(i).toUpper()))
                m[size_t(i)] = f->AsDinheiro();
        r.insert(cds.FieldByName(QStringLiteral("RECEITA")).AsString(), m);
    }
    return r;
}

} // namespace

QString ArquivoAnexo3(const QString& pasta, int ano)
{
    // One file per fiscal year, named by the year number; pasta is concatenated as is, so it must
    // end with its separator.
    return pasta + QStringLiteral("LC101_Anexo3_") + QString::number(ano) + QStringLiteral(".xml");
}

void GravaLinhaAnexo3(ClientDataSet& cds, const QString& receita, const QString& nome, const QString& filtro,
                      const QString& id, const QString& titulo, const QString& tipo)
{
    GravaLinhaPorChave(cds,
                       {{QStringLiteral("RECEITA"), receita},
                        {QStringLiteral("NOME"), nome},
                        {QStringLiteral("TIPO"), tipo},
                        {QStringLiteral("TITULO"), titulo},
                        {QStringLiteral("ID"), id},
                        {QStringLiteral("FILTRO"), filtro}});
}

void PreencheLinhasAnexo3(ClientDataSet& cds, const QString& pasta, int ano)
{
    const QString arquivo = ArquivoAnexo3(pasta, ano);
    // The monthly amounts are typed elsewhere, maybe right now: the lines are
    // written over the file only as it was read, else read again and redone.
    for (int tentativa = 1;; ++tentativa) {
        cds.Close();
        cds.ClearFields();
        cds.LoadFromFile(arquivo);
        for (const DefLinha3& l : Linhas3)
            GravaLinhaAnexo3(cds, QLatin1String(l.receita), QString::fromUtf8(l.nome), QLatin1String(l.filtro),
                             QLatin1String(l.id), QLatin1String(l.titulo), QLatin1String(l.tipo));
        try {
            cds.SalvaSeInalterado(arquivo);
            break;
        } catch (const ErroArquivoAlterado&) {
            // The third conflict is passed on to the caller. Earlier ones reload the file, so
            // amounts typed in the meantime are kept.
            if (tentativa == 3)
                throw;
        }
    }
    cds.SetFileName(QString());
    cds.Close();
}

// Unlike the Anexo 10 file, this one is created only when missing, so typed monthly amounts
// survive. The line definitions are rewritten on every call.
void CriaArquivoAnexo3(ClientDataSet& cds, const QString& pasta, int ano)
{
    const QString arquivo = ArquivoAnexo3(pasta, ano);
    if (!QFile::exists(arquivo)) {
        cds.Close();
        cds.ClearFields();
        cds.AddField(QStringLiteral("RECEITA"), FieldType::String, 10);
        cds.AddField(QStringLiteral("NOME"), FieldType::String, 45);
        cds.AddField(QStringLiteral("TIPO"), FieldType::String, 2);
        for (int mes = 1; mes <= 12; ++mes)
            cds.AddField(NomeMesSemAcento(mes).toUpper(), FieldType::Currency);
        cds.AddField(QStringLiteral("TITULO"), FieldType::String, 2);
        cds.AddField(QStringLiteral("ID"), FieldType::String, 5);
        cds.AddField(QStringLiteral("FILTRO"), FieldType::String, 150);
        cds.CreateDataSet();
        cds.SaveToFile(arquivo);
        cds.Close();
    }
    PreencheLinhasAnexo3(cds, pasta, ano);
}

Dinheiro LinhaRcl::total() const
{
    // Columns 0..11: the twelve months ending at the bimester's last month.
    Dinheiro t;
    for (int k = 0; k <= 11; ++k)
        t += mes[size_t(k)];
    return t;
}

Dinheiro LinhaRcl::bimestreAnterior() const
{
    // Columns 2..13: the twelve months ending two months earlier, at the previous bimester's last
    // month.
    Dinheiro t;
    for (int k = 2; k <= 13; ++k)
        t += mes[size_t(k)];
    return t;
}

void TReceitaCorrenteLiquida::mesDaColuna(int bimestre, int ano, int k, int& mes, int& anoMes)
{
    // Column k holds month 2*bimestre-k, and results below 1 wrap into the previous year. Example
    // for bimestre 2: k 0 gives April, k 3 gives January, k 4 gives December of ano-1, and k 13
    // gives March of ano-1.
    mes = 2 * bimestre - k;
    anoMes = ano;
    if (mes < 1) {
        mes += 12;
        anoMes = ano - 1;
    }
}

ReceitaLiquida TReceitaCorrenteLiquida::calcula(Conexao* atual, Conexao* anterior, const QString& pasta, int ano,
                                                int mes, bool entidadeTipo2, const std::function<void(int)>& progresso)
{
    auto avanca = [&progresso](int p) {
        if (progresso)
            progresso(p);
    };
    ReceitaLiquida r;
    r.ano = ano;
    // Mes 3 or 4 gives bimester 2, and mes 1 gives bimester 1.
    r.bimestre = (mes + 1) / 2;
    const int b = r.bimestre;
    {
        ClientDataSet cds;
        // Both years' files are created or refreshed, because the columns reach into the previous
        // year and its typed amounts are read too.
        CriaArquivoAnexo3(cds, pasta, ano);
        CriaArquivoAnexo3(cds, pasta, ano - 1);
    }
    avanca(1);
    {
        ClientDataSet cds;
        // The lines and their order come from the fiscal year's file only; the previous year's
        // file supplies typed amounts alone.
        cds.LoadFromFile(ArquivoAnexo3(pasta, ano));
        for (cds.First(); !cds.Eof(); cds.Next()) {
            LinhaRcl l;
            l.receita = cds.FieldByName(QStringLiteral("RECEITA")).AsString();
            l.nome = cds.FieldByName(QStringLiteral("NOME")).AsString();
            l.tipo = cds.FieldByName(QStringLiteral("TIPO")).AsString();
            l.titulo = cds.FieldByName(QStringLiteral("TITULO")).AsString();
            l.id = cds.FieldByName(QStringLiteral("ID")).AsString();
            l.filtro = cds.FieldByName(QStringLiteral("FILTRO")).AsString();
            r.linhas << l;
        }
    }
    const QHash<QString, PorMes> digAtual = digitados(ArquivoAnexo3(pasta, ano));
    const QHash<QString, PorMes> digAnt = digitados(ArquivoAnexo3(pasta, ano - 1));
    avanca(2);
    auto linha = [&r](const QString& id) -> LinhaRcl* {
        for (LinhaRcl& l : r.linhas)
            if (l.id == id)
                return &l;
        return nullptr;
    };
    // Each column's month, name and year.
    auto preenche = [&](LinhaRcl& l, const PorMes* bancoAtual, const PorMes* bancoAnt) {
        for (int k = 0; k <= 13; ++k) {
            int m = 0, a = 0;
            mesDaColuna(b, ano, k, m, a);
            const bool doAno = a == ano;
            const PorMes* banco = doAno ? bancoAtual : bancoAnt;
            // A null banco, for a tipo-2 entity or a missing previous-year connection, leaves the
            // column unset before the typed amount is added.
            if (banco)
                l.mes[size_t(k)] = (*banco)[size_t(m)];
            l.nomeMes[size_t(k)] = NomeMesSemAcento(m);
            // The typed amounts of the column's own year are added on top of the database sum,
            // matched by the line's RECEITA code.
            const QHash<QString, PorMes>& dig = doAno ? digAtual : digAnt;
            const auto it = dig.constFind(l.receita);
            if (it != dig.constEnd())
                l.mes[size_t(k)] += (*it)[size_t(m)];
        }
    };
    int passo = 3;
    for (const ConsultaLinha& c : Consultas3) {
        LinhaRcl* l = linha(QLatin1String(c.id));
        if (!l)
            continue;
        const QString sql = sqlLinha(c);
        PorMes somaAtual{}, somaAnt{};
        // A tipo-2 entity reads no database for these lines, so only typed amounts count.
        const bool leBanco = !entidadeTipo2;
        if (leBanco)
            somaAtual = somaPorMes(atual, sql);
        if (leBanco && anterior)
            somaAnt = somaPorMes(anterior, sql);
        preenche(*l, leBanco ? &somaAtual : nullptr, leBanco && anterior ? &somaAnt : nullptr);
        // Ten queried lines would otherwise reach step 12. The cap keeps steps 3 to 11 inside the
        // loop and leaves 12 for after it, within the bar's range of 0 to 17.
        if (passo <= 11)
            avanca(passo++);
    }
    avanca(12);
    // FUNDEF: the smaller of F and its deductions, for the months where F is positive.
    if (LinhaRcl* fundef = linha(QStringLiteral("00110"))) {
        auto fundefDoAno = [&](Conexao* c, bool doAno) {
            Consulta q(c);
            q.Unidirecional = true;
            q.setSQL(SqlFundef);
            q.Open();
            std::array<std::pair<Dinheiro, Dinheiro>, 13> fd{};
            for (q.First(); !q.Eof(); q.Next()) {
                const int m = q.Fields(0).AsInteger();
                if (m >= 1 && m <= 12)
                    fd[size_t(m)] = {q.Fields(1).AsDinheiro(), -q.Fields(2).AsDinheiro()};
            }
            for (int k = 0; k <= 13; ++k) {
                int m = 0, a = 0;
                mesDaColuna(b, ano, k, m, a);
                // Only the columns of the year this connection holds are touched.
                if ((a == ano) != doAno)
                    continue;
                const auto [f, d] = fd[size_t(m)];
                // Example: f 1000 and d 800 give 800, while f 500 and d 800 give 500. Where f is
                // positive, the result replaces the column, typed amounts included; elsewhere the
                // column keeps what preenche put there.
                if (f > Dinheiro())
                    fundef->mes[size_t(k)] = f > d ? d : f;
            }
        };
        // The current year is read even for a tipo-2 entity; the previous year is read only when
        // connected and not tipo 2.
        fundefDoAno(atual, true);
        if (anterior && !entidadeTipo2)
            fundefDoAno(anterior, false);
    }
    avanca(13);
    // Sums every line, title lines included, from the one whose id is de until the first id that
    // sorts outside [de, ate], in row file order. The target's month names are cleared, so salva
    // writes them as null.
    auto totaliza = [&](const QString& alvo, const QString& de, const QString& ate) {
        LinhaRcl* t = linha(alvo);
        if (!t)
            return;
        std::array<Dinheiro, 14> soma{};
        bool dentro = false;
        for (const LinhaRcl& l : r.linhas) {
            if (l.id == de)
                dentro = true;
            if (!dentro)
                continue;
            if (l.id < de || l.id > ate)
                break;
            for (size_t k = 0; k < 14; ++k)
                soma[k] += l.mes[k];
        }
        t->mes = soma;
        t->nomeMes = {};
    };
    // Order matters here. 00020 must be summed from 00030..00050 before 00060 adds 00010 and
    // 00020. The walk for 00060 stops at 00030, which sorts above 00020, so the indirect entities
    // are counted once.
    totaliza(QStringLiteral("00020"), QStringLiteral("00030"), QStringLiteral("00050"));
    avanca(14);
    totaliza(QStringLiteral("00060"), QStringLiteral("00010"), QStringLiteral("00020"));
    avanca(15);
    totaliza(QStringLiteral("00140"), QStringLiteral("00080"), QStringLiteral("00130"));
    avanca(16);
    LinhaRcl* liquida = linha(QStringLiteral("00300"));
    const LinhaRcl* sub = linha(QStringLiteral("00060"));
    const LinhaRcl* ded = linha(QStringLiteral("00140"));
    // The net revenue per column is the subtotal less the deductions; it is skipped when any of
    // the three lines is missing.
    if (liquida && sub && ded) {
        for (size_t k = 0; k < 14; ++k)
            liquida->mes[k] = sub->mes[k] - ded->mes[k];
        liquida->nomeMes = {};
    }
    avanca(17);
    return r;
}

QStringList TReceitaCorrenteLiquida::instrucoes()
{
    // The queried lines' statements in Consultas3 order, then the FUNDEF one.
    QStringList r;
    for (const ConsultaLinha& c : Consultas3)
        r << sqlLinha(c);
    r << SqlFundef;
    return r;
}

QString TReceitaCorrenteLiquida::salva(const ReceitaLiquida& r, const QString& pasta)
{
    // Fields M and MES hold column 0, and Mk and MESk hold column k for k 1..13, each a month name
    // then an amount. Example: bimestre 2 is saved as LC101_RCL2.XML.
    ClientDataSet cds;
    cds.AddField(QStringLiteral("RECEITA"), FieldType::String, 10);
    cds.AddField(QStringLiteral("NOME"), FieldType::String, 45);
    cds.AddField(QStringLiteral("TIPO"), FieldType::String, 2);
    for (int k = 0; k <= 13; ++k) {
        const QString n = k ? QString::number(k) : QString();
        cds.AddField(QStringLiteral("M") + n, FieldType::String, 12);
        cds.AddField(QStringLiteral("MES") + n, FieldType::Currency);
    }
    cds.AddField(QStringLiteral("TITULO"), FieldType::String, 2);
    cds.AddField(QStringLiteral("ID"), FieldType::String, 5);
    cds.AddField(QStringLiteral("FILTRO"), FieldType::String, 150);
    cds.CreateDataSet();
    for (const LinhaRcl& l : r.linhas) {
        // The values follow the field order: RECEITA, NOME, TIPO, the 14 name and amount pairs,
        // then TITULO, ID and FILTRO.
        QVariantList v{l.receita, l.nome, l.tipo};
        for (size_t k = 0; k < 14; ++k)
            v << (l.nomeMes[k].isEmpty() ? QVariant() : QVariant(l.nomeMes[k])) << QVariant::fromValue(l.mes[k]);
        v << l.titulo << l.id << l.filtro;
        cds.AppendRecord(v);
    }
    const QString arquivo = pasta + QStringLiteral("LC101_RCL") + QString::number(r.bimestre) + QStringLiteral(".XML");
    cds.SaveToFile(arquivo);
    return arquivo;
}

std::unique_ptr<Relatorio> CriaRelatorioAnexo3(const ReceitaLiquida& r, const QString& cliente,
                                               const QString& cidade)
{
    auto rel = std::make_unique<Relatorio>(QStringLiteral("ImpAnexo3"));
    rel->tituloJanela = QStringLiteral("RECEITA CORRENTE LÍQUIDA");
    rel->orientacao = Orientacao::Paisagem;
    const double largura = rel->larguraUtil();
    double y = MontaCabecalhoAnexo(*rel, QStringLiteral("RECEITA CORRENTE LÍQUIDA"), QStringLiteral("- Modelo 3 -"));
    Banda& cab = rel->cabecalhoPagina;
    Componente& art = cab.adicionaRotulo(QStringLiteral("lblArtigo"), 0, y, largura, 4,
                                         QStringLiteral("Artigo 2º, Incisos IV e 53, Inciso I  da LC. 101/00"));
    art.alinhamento = Alinhamento::Centro;
    Componente& adm = cab.adicionaRotulo(QStringLiteral("lblAdministracao"), 0, y + 4, largura, 4,
                                         QStringLiteral("ADMINISTRAÇÃO DIRETA, INDIRETA E FUNDACIONAL"));
    adm.alinhamento = Alinhamento::Centro;
    adm.fonte.negrito = true;
    cab.adicionaRotulo(QStringLiteral("ppmuni4"), 0, y + 8, largura / 2, 4, QStringLiteral("MUNICIPIO: ") + cidade);
    Componente& per = cab.adicionaRotulo(QStringLiteral("pperi4"), largura / 2, y + 8, largura / 2, 4,
                                         QString::number(r.bimestre) + QStringLiteral("º BIMESTRE DE ")
                                             + QString::number(r.ano));
    per.alinhamento = Alinhamento::Direita;
    cab.altura = y + 13;
    Q_UNUSED(cliente);

    // The month heads come from the first line.
    const LinhaRcl primeira = r.linhas.value(0);
    TabelaMeses t(7);
    QStringList cab1{QStringLiteral("Receitas Correntes")};
    // Part 1 shows columns 11 down to 5, oldest first. Part 2 shows columns 4 down to 0, then the
    // twelve-month total and the previous bimester's twelve months.
    for (int k = 11; k >= 5; --k)
        cab1 << primeira.nomeMes[size_t(k)];
    QStringList cab2{QStringLiteral("Receitas Correntes")};
    for (int k = 4; k >= 1; --k)
        cab2 << primeira.nomeMes[size_t(k)];
    cab2 << primeira.nomeMes[0] << QStringLiteral("Total") << QStringLiteral("Bim Anterior");
    // These labels sit over the value columns: "Mes ref." over column 0, the bimester's last
    // month, and "Apuracao" over the previous-bimester total.
    const QStringList sobre2{QString(), QString(), QString(), QString(), QStringLiteral("Mes ref."), QString(),
                             QStringLiteral("Apuracao")};
    for (const LinhaRcl& l : r.linhas) {
        QList<QVariant> v;
        for (int k = 11; k >= 5; --k)
            v << ValorRelatorio(l.mes[size_t(k)]);
        t.adiciona(1, 1, cab1, l.nome, v);
    }
    for (const LinhaRcl& l : r.linhas) {
        QList<QVariant> v;
        for (int k = 4; k >= 0; --k)
            v << ValorRelatorio(l.mes[size_t(k)]);
        v << ValorRelatorio(l.total()) << ValorRelatorio(l.bimestreAnterior());
        t.adiciona(1, 2, cab2, l.nome, v, sobre2);
    }
    MontaTabelaMeses(*rel, t, 70, false);
    return rel;
}

TImpAnexo3::TImpAnexo3(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("ImpAnexo3"), parent, true)
{
    SpeedButton1->setObjectName(QStringLiteral("btncalcula"));
}

void TImpAnexo3::SpeedButton1Click()
{
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    const QString pasta = CaminhoPorCodigo(QStringLiteral("D"));
    // Seventeen steps, matching the avanca calls in calcula.
    ProgressBar1->setRange(0, 17);
    // Tag is passed as the month, and calcula derives the bimester from it.
    const ReceitaLiquida r =
        TReceitaCorrenteLiquida::calcula(conexao(), m_sessao.conectaAnoAnterior(), pasta, cliente.ano, Tag,
                                         m_sessao.entidadeTipo2(), [this](int p) { ProgressBar1->setValue(p); });
    // With Layout set, the computation still runs, row files included, but no preview is shown and
    // no LC101_RCL file is written.
    if (Layout)
        return;
    auto rel = CriaRelatorioAnexo3(r, cliente.nome, cliente.cidade);
    VisualizaRelatorio(*rel, objectName(), cliente, QString());
    // Runs after VisualizaRelatorio returns; the returned path is not used.
    TReceitaCorrenteLiquida::salva(r, pasta);
}

} // namespace vivez
