/*
 * Builds annex TC-16 from the additional-credit entries: calcula reads the positive entries of
 * months up to the chosen one, linhas folds consecutive entries of the same month and kind of
 * source into printed lines, and CriaRelatorioAnexoXVI lays those lines out on a landscape page.
 * The form's click runs the three in that order, with Tag as the month, then fills the closing
 * block and shows the report.
 */
#include "reports/Anexo_XVI.h"

#include "data/Conexao.h"
#include "reports/FechamentoAnexo.h"
#include "reports/LinhasDaConsulta.h"

namespace vivez {

QList<CreditoAdicional> AnexoXVI::calcula(Conexao* conexao, int mes)
{
    Consulta q(conexao);
    q.Unidirecional = true;
    // The law number and date come from the first PARAMORC row, so every credit carries the same
    // pair. ORDER BY 4, 2 sorts by the extracted month and then the law date. Only the month of
    // DTLAN is compared with :MES, so months 1 to mes are taken.
    q.setSQL(QStringLiteral("SELECT (SELECT FIRST 1 LEI FROM PARAMORC), (SELECT FIRST 1 DTLEI FROM PARAMORC) DTLEI, "
                            "A.DECRETO, EXTRACT(MONTH FROM A.DTLAN) MES, A.IE, A.VALOR, A.FICHA, D.DOTAC, A.DTLAN "
                            "FROM DESALD A LEFT JOIN DESDIS D ON D.FICHA = A.FICHA "
                            "WHERE A.VALOR > 0 AND EXTRACT(MONTH FROM A.DTLAN) <= :MES "
                            "ORDER BY 4, 2, A.DTLAN, A.DECRETO, A.ID"));
    q.ParamByName(QStringLiteral("MES")).setAsInteger(mes);
    return LinhasDaConsulta<CreditoAdicional>(q, [](const Consulta& q) {
        CreditoAdicional c;
        c.lei = q.Fields(0).AsString();
        c.dtlei = q.Fields(1).AsDate();
        c.decreto = q.Fields(2).AsString();
        c.mes = q.Fields(3).AsInteger();
        // Trimmed, so that linhas does not split a run between kinds that differ only in padding.
        c.ie = q.Fields(4).AsString().trimmed();
        c.valor = q.Fields(5).AsDinheiro();
        c.ficha = q.Fields(6).AsInteger();
        // A credit counts as supplementary only when its allocation has a non-zero DOTAC. A null
        // from the left join, or a zero, makes it special through suplementar() and especial().
        c.temDotacao = !q.Fields(7).IsNull() && q.Fields(7).AsDinheiro() != Dinheiro();
        c.dtlan = q.Fields(8).AsDate();
        return c;
    });
}

QList<LinhaCreditos> AnexoXVI::linhas(const QList<CreditoAdicional>& creditos)
{
    QList<LinhaCreditos> lista;
    for (int i = 0; i < creditos.size(); ++i) {
        const CreditoAdicional& c = creditos[i];
        // A new line starts at the first credit and whenever the month or the kind differs from
        // the previous credit. Because calcula sorts by launch date within a month, a kind that
        // reappears after another kind opens a second line. Example: kinds 1, 1, 2, 1 in month 3
        // with 100, 50, 20 and 10 give three lines of 150, 20 and 10.
        if (i == 0 || c.mes != creditos[i - 1].mes || c.ie != creditos[i - 1].ie)
            lista << LinhaCreditos{};
        LinhaCreditos& l = lista.last();
        l.ultimo = c;
        l.valor += c.valor;
        // Each credit adds its whole value to exactly one of the two columns, so suplementar plus
        // especial equals valor on every line. For example, 100 with an allocation and 50 without
        // give 150, 100 and 50.
        l.suplementar += c.suplementar();
        l.especial += c.especial();
    }
    return lista;
}

QString EspecieCredito(const QString& ie)
{
    static const char* const kEspecies[] = {"Anulação", "Excesso", "Superávit Financeiro", "Operação Crédito",
                                            "Superávit de Previsão"};
    bool ok = false;
    // " 3" gives "Operação Crédito". "0", "6", an empty kind or a non-numeric one give an empty
    // string, which prints as a blank Espécie.
    const int n = ie.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 5 ? QString::fromUtf8(kEspecies[n - 1]) : QString();
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoXVI(const QList<LinhaCreditos>& linhas)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_XVI"), QStringLiteral("ANEXO TC-16"),
                                QStringLiteral("QUADRO DE DETALHAMENTO DE CRÉDITOS ADICIONAIS"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    const double w = 32;
    // The three 32-wide value columns sit against the right margin. The source column stretches
    // from x 120 to 2 units short of them, so the usable width only changes that column.
    const double xValor = largura - 3 * w;
    const double xs[] = {0, 30, 60, 90, 120};
    MontaTitulosAnexo(
        *r, y,
        {{QStringLiteral("lblAutorizacao"), QStringLiteral("AUTORIZAÇÃO LEGISLATIVA"), xs[0], y + 1, 58},
         {QStringLiteral("lblLei"), QStringLiteral("Número"), xs[0], y + 5, 28},
         {QStringLiteral("lblDtLei"), QStringLiteral("Data"), xs[1], y + 5, 28},
         {QStringLiteral("lblDecretoAbertura"), QStringLiteral("DECRETO DE ABERTURA"), xs[2], y + 1, 58},
         {QStringLiteral("lblDecreto"), QStringLiteral("Número"), xs[2], y + 5, 28},
         {QStringLiteral("lblDtDecreto"), QStringLiteral("Data"), xs[3], y + 5, 28},
         {QStringLiteral("lblFonte"), QStringLiteral("FONTE DE RECURSOS"), xs[4], y + 1, xValor - xs[4] - 2},
         {QStringLiteral("lblEspecie"), QStringLiteral("Espécie"), xs[4], y + 5, xValor - xs[4] - 2},
         {QStringLiteral("lblValores"), QStringLiteral("VALORES"), xValor, y + 1, 3 * w},
         {QStringLiteral("lblValor"), QStringLiteral("Valor"), xValor, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblSuplementar"), QStringLiteral("Suplementar"), xValor + w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblEspecial"), QStringLiteral("Especial"), xValor + 2 * w, y + 5, w, Alinhamento::Direita}});

    auto tabela = std::make_shared<TabelaMemoria>(QStringList{
        QStringLiteral("lei"), QStringLiteral("dtlei"), QStringLiteral("DECRETO"), QStringLiteral("dtlan"),
        QStringLiteral("Especie"), QStringLiteral("valor"), QStringLiteral("Suplementar"), QStringLiteral("Especial")});
    for (const LinhaCreditos& l : linhas)
        tabela->adicionaLinha({l.ultimo.lei, l.ultimo.dtlei.isValid() ? QVariant(l.ultimo.dtlei) : QVariant(),
                               l.ultimo.decreto, l.ultimo.dtlan, EspecieCredito(l.ultimo.ie), ValorRelatorio(l.valor),
                               ValorRelatorio(l.suplementar), ValorRelatorio(l.especial)});
    r->defineDados(tabela);
    Banda& d = r->detalhe;
    d.altura = 4.2;
    const char* texto[][2] = {{"dblei", "lei"}, {"dbdtlei", "dtlei"}, {"dbDECRETO", "DECRETO"}, {"dbdtlan", "dtlan"}};
    for (int i = 0; i < 4; ++i)
        d.adicionaCampo(QLatin1String(texto[i][0]), QLatin1String(texto[i][1]), xs[i], 0, 28, 4).alinhamento =
            Alinhamento::Centro;
    d.adicionaCampo(QStringLiteral("dbEspecie"), QStringLiteral("Especie"), xs[4], 0, xValor - xs[4] - 2, 4);
    const char* valores[] = {"valor", "Suplementar", "Especial"};
    for (int i = 0; i < 3; ++i)
        ValorDaLinha(d, QStringLiteral("ppVariable%1").arg(i + 1), QLatin1String(valores[i]), xValor + i * w, 0, w);

    Banda& s = r->sumario;
    // The label is always added and gets text only when there are no lines, so the summary keeps
    // its height of 6 above the closing block in both cases.
    Componente& vazio = s.adicionaRotulo(QStringLiteral("lblSemMovimento"), 0, 1, largura, 5,
                                         linhas.isEmpty() ? QStringLiteral("Sem Movimento no Período") : QString());
    vazio.alinhamento = Alinhamento::Centro;
    vazio.fonte.negrito = true;
    s.altura = 6;
    MontaFechamento(s, 6, largura);
    EncolheTextos(*r, {QStringLiteral("dblei"), QStringLiteral("dbDECRETO")});
    QuebraNomes(*r, {QStringLiteral("dblei"), QStringLiteral("dbDECRETO")});
    return r;
}

TFrmAnexo_XVI::TFrmAnexo_XVI(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_XVI"), parent)
{
}

void TFrmAnexo_XVI::SpeedButton1Click()
{
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    // Tag holds the month: it selects the credits and, together with the client's year, gives the
    // reference passed to VisualizaRelatorio.
    auto r = CriaRelatorioAnexoXVI(AnexoXVI::linhas(AnexoXVI::calcula(conexao(), Tag)));
    PreencheFechamento(*r, cliente);
    VisualizaRelatorio(*r, objectName(), cliente, MesRefMes(Tag, cliente.ano));
}

} // namespace vivez
