/*
 * Builds the bank/cash ledger annex in three stages. AnexoVII::calcula reads each account's
 * balance before the period, the commitment and document texts of every payment order, and the
 * period's entries, then walks the sorted entries to give each one a running balance per account.
 * CriaRelatorioAnexoVII copies those entries into an in-memory table, adding absolute-value and
 * sign columns, and lays out bands grouped by account and then by date over it. TFrmAnexo_VII
 * joins both to the form's period fields and progress bar, and the report's groups rely on
 * calcula's rows arriving account by account.
 */
#include "reports/Anexo_VII.h"

#include "data/Conexao.h"

#include <QHash>
#include <QProgressBar>
#include <algorithm>

namespace vivez {

namespace {

// The columns of one branch of the ledger's entries; `ordem` is the payment
// order's number or 0, `junta` the joins that select the branch's entries.
QString ramo(const QString& ordem, const QString& junta)
{
    // %1 fills the second column, so every branch yields the order number in the same position for
    // the UNION. %2 must end in a WHERE clause, or WHERE 1 = 1, because the date range is appended
    // with AND. The trailing space lets the caller append "UNION " or "ORDER BY" directly, and
    // each branch reuses :DTINI and :DTFIM, which are bound once for the whole statement.
    return QStringLiteral("SELECT O.CONTA, %1, DC.RECUR, DC.BANCO, BC.NOME, O.REG, O.DTLAN, O.NOME, "
                          "CAST(O.DEBIT AS NUMERIC(15,2)), CAST(O.CREDI AS NUMERIC(15,2)) "
                          "FROM ORDCAI O INNER JOIN DESCON DC ON DC.CONTA = O.CONTA "
                          "LEFT JOIN BANCOS BC ON BC.BANCO = DC.BANCO %2 "
                          "AND O.DTLAN >= :DTINI AND O.DTLAN <= :DTFIM ")
        .arg(ordem, junta);
}

// Texts for one order are joined with newlines in arrival order, and the first is stored as is.
// Rows "12/1" then "12/2" for order 5 leave "12/1\n12/2" under key 5.
void acrescenta(QHash<int, QString>& textos, int ordpg, const QString& texto)
{
    auto it = textos.find(ordpg);
    if (it == textos.end())
        textos.insert(ordpg, texto);
    else
        *it += QLatin1Char('\n') + texto;
}

} // namespace

// One Consulta serves three statements in turn, and each setSQL is followed by fresh parameter
// bindings and a new Open. The hashes from the first two statements must be filled before the
// entry loop reads them.
QList<LancamentoRazao> AnexoVII::calcula(Conexao* conexao, const QDate& inicio, const QDate& fim,
                                         const std::function<void(int, int)>& progresso)
{
    // Each account's balance before the period.
    QHash<QString, Dinheiro> anteriores;
    Consulta q(conexao);
    q.Unidirecional = true;
    // The sum is credits minus debits, so a positive balance means more was credited than debited
    // before the period start.
    q.setSQL(QStringLiteral("SELECT CONTA, CAST(SUM(CREDI - DEBIT) AS NUMERIC(14,2)) FROM ORDCAI "
                            "WHERE DTLAN < :DTINI GROUP BY CONTA"));
    q.ParamByName(QStringLiteral("DTINI")).setAsDate(inicio);
    q.Open();
    // A NULL sum leaves the account out of the hash, so its entries keep saldoAnterior empty
    // rather than zero.
    for (q.First(); !q.Eof(); q.Next())
        if (!q.Fields(1).IsNull())
            anteriores.insert(q.Fields(0).AsString(), q.Fields(1).AsDinheiro());

    // The commitments and documents of every payment order of the period,
    // read once for all the orders.
    QHash<int, QString> empSub, docum;
    // Sorting by order, commitment and sub-commitment fixes the order of the lines acrescenta
    // appends. Because each row adds to both hashes, a commitment with two sub-commitments
    // contributes its document twice.
    q.setSQL(QStringLiteral("SELECT VW.ORDPG, DP.NEMPG, VW.NUMSUB, DP.DOCUM FROM VIEWVAPAG_ORDPG(:DTINI, :DTFIM) VW "
                            "INNER JOIN DESPES DP ON DP.PKEMP = VW.PKEMP ORDER BY VW.ORDPG, VW.PKEMP, VW.NUMSUB"));
    q.ParamByName(QStringLiteral("DTINI")).setAsDate(inicio);
    q.ParamByName(QStringLiteral("DTFIM")).setAsDate(fim);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const int ordpg = q.Fields(0).AsInteger();
        // Each line is the commitment number and the sub-commitment number joined by a slash.
        acrescenta(empSub, ordpg, q.Fields(1).AsString() + QLatin1Char('/') + q.Fields(2).AsString());
        acrescenta(docum, ordpg, q.Fields(3).AsString());
    }

    // The entries: paid by a cheque of a payment order, of a credit order, or
    // of a transfer.
    q.setSQL(ramo(QStringLiteral("OP.ORDPG"),
                  QStringLiteral("INNER JOIN CHEQORD CQ ON CQ.CHEQORD = O.CHEQORD "
                                 "INNER JOIN ORDPAG OP ON OP.ORDPG = CQ.ORDPG "
                                 "INNER JOIN DESFOR F ON F.CODIF = OP.CODIF WHERE 1 = 1"))
             + QStringLiteral("UNION ")
             + ramo(QStringLiteral("0"), QStringLiteral("INNER JOIN ORDCRE OC ON OC.ORDCRE = O.ORDCRE WHERE 1 = 1"))
             + QStringLiteral("UNION ") + ramo(QStringLiteral("0"), QStringLiteral("WHERE O.NTRANSF IS NOT NULL"))
             + QStringLiteral("ORDER BY 1, 6, 5"));
    // The new statement carries its own parameters, so both dates are bound again after setSQL.
    q.ParamByName(QStringLiteral("DTINI")).setAsDate(inicio);
    q.ParamByName(QStringLiteral("DTFIM")).setAsDate(fim);
    q.Open();
    QList<LancamentoRazao> lista;
    for (q.First(); !q.Eof(); q.Next()) {
        LancamentoRazao l;
        l.conta = q.Fields(0).AsString();
        l.ordpg = q.Fields(1).AsInteger();
        l.recur = q.Fields(2).AsString();
        l.banco = q.Fields(3).AsString();
        l.bancoNome = q.Fields(4).AsString();
        l.reg = q.Fields(5).AsInteger();
        l.dtlan = q.Fields(6).AsDate();
        l.nome = q.Fields(7).AsString();
        l.debit = q.Fields(8).AsDinheiro();
        l.credi = q.Fields(9).AsDinheiro();
        // Only accounts found by the first query get a balance brought forward, and the report
        // later treats a missing one as zero.
        const auto ant = anteriores.constFind(l.conta);
        if (ant != anteriores.constEnd())
            l.saldoAnterior = *ant;
        // Only the cheque branch selects OP.ORDPG; credit orders and transfers select the literal
        // 0 and get no commitment or document text. The joined texts are cut to LimiteEmpSub (20)
        // and LimiteDocum (80) characters, which can end the last line mid-text.
        if (l.ordpg > 0) {
            l.empSub = empSub.value(l.ordpg).left(LimiteEmpSub);
            l.docum = docum.value(l.ordpg).left(LimiteDocum);
        }
        lista << l;
    }

    // The running balance restarts at each account's balance brought forward.
    const int total = int(lista.size());
    // The callback first gets (0, total) and then one call per entry with its 1-based position.
    if (progresso)
        progresso(0, total);
    QString atual;
    bool primeira = true;
    Dinheiro saldo;
    for (int i = 0; i < total; ++i) {
        LancamentoRazao& l = lista[i];
        // The flag forces a restart on the first row even when its account equals the initially
        // empty `atual`.
        if (primeira || l.conta != atual) {
            primeira = false;
            atual = l.conta;
            // An account with 100.00 brought forward and entries crediting 50.00 and then debiting
            // 30.00 gets running balances of 150.00 and 120.00. Without a prior balance it starts
            // from zero.
            saldo = l.saldoAnterior.value_or(Dinheiro());
        }
        // Each step adds the entry's credit less its debit after arredondado(2), so the balance
        // accumulates per-entry amounts at two places.
        saldo += (l.credi - l.debit).arredondado(2);
        l.saldoAtual = saldo;
        if (progresso)
            progresso(i + 1, total);
    }
    return lista;
}

namespace {

// Zero counts as "+", and only a strictly negative amount gets "-".
QString sinal(Dinheiro v) { return v < Dinheiro() ? QStringLiteral("-") : QStringLiteral("+"); }

// Adds a field bound to table column `campo`, four units high in size 7 type, bold only on
// request.
Componente& texto(Banda& b, const QString& nome, const QString& campo, double x, double y, double larg,
                  bool negrito = false)
{
    Componente& c = b.adicionaCampo(nome, campo, x, y, larg, 4);
    c.fonte.tamanho = 7;
    c.fonte.negrito = negrito;
    return c;
}

// Adds fixed text, always bold in size 7 type.
Componente& rotulo(Banda& b, const QString& nome, const QString& t, double x, double y, double larg)
{
    Componente& c = b.adicionaRotulo(nome, x, y, larg, 4, t);
    c.fonte.tamanho = 7;
    c.fonte.negrito = true;
    return c;
}

// Built by SomaValor and then switched to TipoCalculo::Ultimo. It is used here for balances, which
// must not be added up across rows.
Componente& ultimo(Banda& b, const QString& nome, const QString& campo, double x, double y, double larg,
                   const QString& mascara = MascaraValor)
{
    Componente& c = SomaValor(b, nome, campo, x, y, larg, mascara);
    c.calculo = TipoCalculo::Ultimo;
    return c;
}

// The sign beside an amount.
Componente& centrado(Componente& c)
{
    c.alinhamento = Alinhamento::Centro;
    return c;
}

} // namespace

// Table columns, bands and groups are all built here from `lancamentos`. The bands bind to the
// table's column names, so renaming a column means renaming the matching `campo` arguments.
std::unique_ptr<Relatorio> CriaRelatorioAnexoVII(const QList<LancamentoRazao>& lancamentos)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_VII"), QStringLiteral("ANEXO TC-07"),
                                QStringLiteral("RAZÃO DE BANCO/CAIXA"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;

    // Columns: number, history, document, commitment, counterpart, amount and sign.
    const double xNum = 0, xHist = 20, xDoc = 92, xEmp = 146, xForn = 180, xValor = largura - 36, xSinal = largura - 5;
    // The column titles go one unit below the template's page header. The rule at y + 5.5 and the
    // new height of y + 6 then extend the header to hold them.
    MontaTitulos(r->cabecalhoPagina,
                 {{QStringLiteral("lblNumero"), QStringLiteral("Número"), xNum, y + 1, 18, Alinhamento::Esquerda},
                  {QStringLiteral("lblHistorico"), QStringLiteral("Histórico"), xHist, y + 1, 70, Alinhamento::Esquerda},
                  {QStringLiteral("lblDocumento"), QStringLiteral("Documento"), xDoc, y + 1, 52, Alinhamento::Esquerda},
                  {QStringLiteral("lblEmpSub"), QStringLiteral("Emp/Sub"), xEmp, y + 1, 32, Alinhamento::Esquerda},
                  {QStringLiteral("lblContrapartida"), QStringLiteral("Contrapartida"), xForn, y + 1, xValor - xForn - 2,
                   Alinhamento::Esquerda},
                  {QStringLiteral("lblValor"), QStringLiteral("Valor"), xValor, y + 1, 31, Alinhamento::Direita}});
    r->cabecalhoPagina.adicionaLinha(QStringLiteral("linTitulos"), 0, y + 5.5, largura);
    r->cabecalhoPagina.altura = y + 6;

    // The value order in adicionaLinha below must follow these names exactly, or fields will print
    // the wrong data.
    auto tabela = std::make_shared<TabelaMemoria>(QStringList{
        QStringLiteral("CONTA"),     QStringLiteral("ORDPG"),        QStringLiteral("RECUR"),
        QStringLiteral("BANCO"),     QStringLiteral("BANCONOME"),    QStringLiteral("REG"),
        QStringLiteral("DTLAN"),     QStringLiteral("NOME"),         QStringLiteral("FORNECEDOR"),
        QStringLiteral("DEBIT"),     QStringLiteral("CREDI"),        QStringLiteral("SALDOANTERIOR"),
        QStringLiteral("SALDOATUAL"), QStringLiteral("EMPSUB"),      QStringLiteral("DOCUM"),
        QStringLiteral("VALOR"),     QStringLiteral("SINAL"),        QStringLiteral("SALDOANTERIORABS"),
        QStringLiteral("SINALANTERIOR"), QStringLiteral("SALDOATUALABS"), QStringLiteral("SINALATUAL")});
    for (const LancamentoRazao& l : lancamentos) {
        // An entry with a debit shows that debit with "-", and any other shows its credit with
        // "+". An entry with debit 30.00 and credit 0.00 prints VALOR 30.00 and SINAL "-". When
        // both are set, only the debit shows.
        const bool debito = l.debit > Dinheiro();
        // A missing balance becomes zero for the absolute and sign columns, giving 0.00 and "+".
        // SALDOANTERIOR itself stays null.
        const Dinheiro anterior = l.saldoAnterior.value_or(Dinheiro());
        // NOME is supplied twice, once as the history and once as the FORNECEDOR column printed
        // under Contrapartida.
        tabela->adicionaLinha({l.conta, l.ordpg, l.recur, l.banco, l.bancoNome, l.reg,
                               l.dtlan.toString(QStringLiteral("dd/MM/yyyy")), l.nome, l.nome, ValorRelatorio(l.debit),
                               ValorRelatorio(l.credi),
                               l.saldoAnterior ? ValorRelatorio(*l.saldoAnterior) : QVariant(),
                               ValorRelatorio(l.saldoAtual), l.empSub, l.docum,
                               ValorRelatorio(debito ? l.debit : l.credi),
                               debito ? QStringLiteral("-") : QStringLiteral("+"), ValorRelatorio(anterior.abs()),
                               sinal(anterior), ValorRelatorio(l.saldoAtual.abs()), sinal(l.saldoAtual)});
    }
    r->defineDados(tabela);

    // This group breaks on CONTA. Its header shows the bank details and the balance brought
    // forward as an absolute value with the sign printed beside it.
    Grupo& gc = r->adicionaGrupo(QStringLiteral("GrupoConta"), QStringLiteral("CONTA"));
    gc.reimprimeCabecalho = false;
    Banda& hc = gc.cabecalho;
    rotulo(hc, QStringLiteral("lblConta"), QStringLiteral("Conta: "), 0, 1, 12);
    texto(hc, QStringLiteral("dbCONTA"), QStringLiteral("CONTA"), 12, 1, 24, true);
    texto(hc, QStringLiteral("dbBANCO"), QStringLiteral("BANCO"), 38, 1, 10, true);
    texto(hc, QStringLiteral("dbRECUR"), QStringLiteral("RECUR"), 50, 1, 80, true);
    texto(hc, QStringLiteral("dbBANCONOME"), QStringLiteral("BANCONOME"), 132, 1, 70, true);
    rotulo(hc, QStringLiteral("lblSaldoAnterior"), QStringLiteral("Saldo Anterior:"), xValor - 30, 1, 30);
    // CampoValor returns the component, so bold is set on the value in place.
    CampoValor(hc, QStringLiteral("SaldoAnterior"), QStringLiteral("SALDOANTERIORABS"), xValor, 1, 31).fonte.negrito =
        true;
    centrado(texto(hc, QStringLiteral("SinalAnterior"), QStringLiteral("SINALANTERIOR"), xSinal, 1, 5, true));
    hc.altura = 6;

    // This group breaks on DTLAN. Its footer repeats the running balance of the group's last row
    // as an absolute value and a sign.
    Grupo& gd = r->adicionaGrupo(QStringLiteral("GrupoData"), QStringLiteral("DTLAN"));
    texto(gd.cabecalho, QStringLiteral("dbDTLAN"), QStringLiteral("DTLAN"), 0, 0.5, 30, true);
    gd.cabecalho.altura = 5;
    Banda& rd = gd.rodape;
    rotulo(rd, QStringLiteral("lblSaldoAtual"), QStringLiteral("Saldo Atual:"), xValor - 30, 0.5, 30);
    ultimo(rd, QStringLiteral("SaldoAtualDia"), QStringLiteral("SALDOATUALABS"), xValor, 0.5, 31);
    // The sign is text, so it gets an empty mask instead of the money mask.
    centrado(ultimo(rd, QStringLiteral("SinalAtualDia"), QStringLiteral("SINALATUAL"), xSinal, 0.5, 5, QString()));
    rd.altura = 5.5;

    Banda& d = r->detalhe;
    texto(d, QStringLiteral("dbREG"), QStringLiteral("REG"), xNum, 0, 18);
    texto(d, QStringLiteral("dbNOME"), QStringLiteral("NOME"), xHist, 0, 70);
    // DOCUM and EMPSUB can hold several newline-joined lines, so they are stretching memos rather
    // than single-line fields.
    for (const auto& [nome, campo, x, larg] : {std::tuple{"dbDOCUM", "DOCUM", xDoc, 52.0},
                                                std::tuple{"dbEMPSUB", "EMPSUB", xEmp, 32.0}}) {
        Componente& m = d.adicionaMemo(QLatin1String(nome), x, 0, larg, 4);
        m.campo = QLatin1String(campo);
        m.fonte.tamanho = 7;
        m.estica = true;
    }
    texto(d, QStringLiteral("dbFORNECEDOR"), QStringLiteral("FORNECEDOR"), xForn, 0, xValor - xForn - 2);
    CampoValor(d, QStringLiteral("dbValor"), QStringLiteral("VALOR"), xValor, 0, 31);
    centrado(texto(d, QStringLiteral("dbSinal"), QStringLiteral("SINAL"), xSinal, 0, 5));
    d.altura = 4.2;

    Banda& rc = gc.rodape;
    // The account footer uses the signed columns: the balance brought forward, the summed debits
    // and credits, and the last running balance.
    rc.adicionaLinha(QStringLiteral("linResumo"), 0, 0.5, largura).espessura = 0.25;
    rotulo(rc, QStringLiteral("lblResumo"), QStringLiteral("Resumo:"), 0, 1, 20);
    rotulo(rc, QStringLiteral("lblResumoAnterior"), QStringLiteral("Saldo Anterior ="), 22, 1, 28);
    Componente& ant = ultimo(rc, QStringLiteral("ResumoAnterior"), QStringLiteral("SALDOANTERIOR"), 50, 1, 30);
    // SALDOANTERIOR is null for accounts without earlier entries, so it is counted as zero here.
    ant.nuloComoZero = true;
    rotulo(rc, QStringLiteral("lblDebitos"), QStringLiteral("Débitos ="), 84, 1, 18);
    SomaValor(rc, QStringLiteral("SomaDebitos"), QStringLiteral("DEBIT"), 102, 1, 30);
    rotulo(rc, QStringLiteral("lblCreditos"), QStringLiteral("Créditos = "), 136, 1, 20);
    SomaValor(rc, QStringLiteral("SomaCreditos"), QStringLiteral("CREDI"), 156, 1, 30);
    rotulo(rc, QStringLiteral("lblResumoAtual"), QStringLiteral("Saldo Atual ="), 190, 1, 24);
    ultimo(rc, QStringLiteral("ResumoAtual"), QStringLiteral("SALDOATUAL"), 214, 1, 30);
    rc.altura = 8;

    r->sumario.altura = 2;
    MontaAssinaturas(r->sumario, 2, largura);
    // The listed fields hold long names and are handed to QuebraNomes together.
    QuebraNomes(*r, {QStringLiteral("dbRECUR"), QStringLiteral("dbBANCONOME"), QStringLiteral("dbNOME"), QStringLiteral("dbFORNECEDOR")});
    return r;
}

TFrmAnexo_VII::TFrmAnexo_VII(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_VII"), parent, true)
{
}

void TFrmAnexo_VII::SpeedButton1Click()
{
    // Both period dates are read through DataDoPeriodoObrigatoria before any query runs.
    const QDate inicio = DataDoPeriodoObrigatoria(DTAINICIO);
    const QDate fim = DataDoPeriodoObrigatoria(DTAFIM);
    const QList<LancamentoRazao> lancamentos =
        AnexoVII::calcula(conexao(), inicio, fim, [this](int posicao, int total) {
            // The range is never set below 1, so an empty ledger avoids a 0..0 bar. It is changed
            // only when the maximum differs, which happens on the first call.
            if (ProgressBar1->maximum() != std::max(total, 1))
                ProgressBar1->setRange(0, std::max(total, 1));
            // The bar moves only every 200 entries and at the end. With 450 entries it updates at
            // 0, 200, 400 and 450.
            if (posicao == total || posicao % 200 == 0)
                avancaProgresso(posicao);
        });
    auto r = CriaRelatorioAnexoVII(lancamentos);
    // The report's month reference is built from the texts of both period dates.
    VisualizaRelatorio(*r, objectName(), ClienteRelatorio::le(conexao()),
                       MesRefPeriodo(TextoDoPeriodo(inicio), TextoDoPeriodo(fim)));
}

} // namespace vivez
