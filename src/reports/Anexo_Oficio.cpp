/*
 * Builds the cover letter sent with the monthly court reports, and the dialog that collects its
 * details. The dialog puts today's date in the date field each time it is shown, starts the
 * addressee box with DestinatarioOficio and has letterhead paper checked. Imprimir checks the
 * reference month and the date, gathers the fields into DadosOficio, and CriaRelatorioOficio lays
 * the whole letter out in the title band before it is previewed.
 */
#include "reports/Anexo_Oficio.h"

#include "data/Conexao.h"
#include "platform/Excecao.h"
#include "platform/Mensagens.h"
#include "platform/report/MascaraRelatorio.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vivez {

QString TextoOficio(const QString& nomeMes)
{
    // The leading spaces in the literal indent the paragraph's first line, the same way the
    // greeting and closing paragraphs below are indented.
    return QStringLiteral("          Em atenção a resolução TC nº 04/93, estamos encaminhando os Relatórios da Gestão "
                          "Orçamentária e Financeira referentes ao mês de ")
           + nomeMes.left(15) + QStringLiteral(" do ano em curso.");
}

QString DestinatarioOficio()
{
    // These four lines, separated by "\n", are only the starting text of the dialog's addressee
    // box, so whatever the user leaves there is what prints.
    return QStringLiteral("DO: Presidente da Câmara Municipal\n"
                          "AO: Dr. Inspetor Regional\n"
                          "       DD. Auditor de Contas Públicas do T.C.E.\n"
                          "       Inspetoria Regional Metropolitana Sul - Recife - PE");
}

std::unique_ptr<Relatorio> CriaRelatorioOficio(const DadosOficio& dados, const ClienteRelatorio& cliente)
{
    auto r = std::make_unique<Relatorio>(QStringLiteral("FrmAnexo_Oficio"));
    r->tituloJanela = QStringLiteral("OFÍCIO DE ENCAMINHAMENTO");
    const double largura = r->larguraUtil();
    // The annex header, printed only on plain paper.
    MontaCabecalhoAnexo(*r, QString(), QStringLiteral("ANEXO TC-18"));
    // On letterhead the page header is hidden and also given zero height, so the title band starts
    // at the top of the page instead of below an empty gap.
    r->cabecalhoPagina.visivel = !dados.papelTimbrado;
    if (dados.papelTimbrado)
        r->cabecalhoPagina.altura = 0;

    Banda& t = r->titulo;
    // Both helpers add a component 5 high to the title band with an 11-point font and return it,
    // so the caller can set abaixoDe on it; only the label helper also sets bold and alignment.
    auto texto = [&t](const QString& nome, double y, double x, double larg, const QString& conteudo, bool negrito,
                      Alinhamento al) -> Componente& {
        Componente& c = t.adicionaRotulo(nome, x, y, larg, 5, conteudo);
        c.fonte.tamanho = 11;
        c.fonte.negrito = negrito;
        c.alinhamento = al;
        return c;
    };
    auto memo = [&t](const QString& nome, double y, double x, double larg, const QString& conteudo) -> Componente& {
        Componente& c = t.adicionaMemo(nome, x, y, larg, 5, conteudo);
        c.fonte.tamanho = 11;
        return c;
    };
    texto(QStringLiteral("ppLabel5"), 10, 0, largura,
          cliente.cidade + QStringLiteral(", ") + FormataDataMascara(dados.data, QStringLiteral("dddddd")), false,
          Alinhamento::Direita);
    texto(QStringLiteral("Tit2"), 25, 0, largura, QStringLiteral("Ofício GP Nº ") + dados.numero, true,
          Alinhamento::Esquerda);
    memo(QStringLiteral("ppMemo3"), 40, 0, largura, dados.destinatario);
    Componente& assunto = texto(QStringLiteral("lblAssunto"), 50, 0, largura, QStringLiteral("ASSUNTO: Encaminha Relatórios,"),
                                true, Alinhamento::Esquerda);
    // From here on, each component names the one before it in abaixoDe, forming a single chain
    // from the addressee memo down to the job title; if a component is renamed, the next one's
    // abaixoDe must change too.
    assunto.abaixoDe = QStringLiteral("ppMemo3");
    Componente& saudacao = texto(QStringLiteral("lblSaudacao"), 62, 0, largura, QStringLiteral("          Senhor Inspetor"),
                                 false, Alinhamento::Esquerda);
    saudacao.abaixoDe = QStringLiteral("lblAssunto");
    Componente& corpo = memo(QStringLiteral("ppMemo2"), 72, 0, largura, TextoOficio(dados.nomeMes));
    corpo.abaixoDe = QStringLiteral("lblSaudacao");
    Componente& fecho = memo(QStringLiteral("ppMemo4"), 82, 0, largura,
                             QStringLiteral("          Sem mais para o momento, aproveito a oportunidade para renovar "
                                            "votos de estima e elevada admiração, colocando-nos a disposição para "
                                            "quaisquer esclarecimentos que se façam necessários."));
    fecho.abaixoDe = QStringLiteral("ppMemo2");
    Componente& atenc = texto(QStringLiteral("lblAtenciosamente"), 95, 0, largura, QStringLiteral("Atenciosamente,"),
                              false, Alinhamento::Esquerda);
    atenc.abaixoDe = QStringLiteral("ppMemo4");
    // The signature line is 45 underscores centred in the middle half of the width: with a useful
    // width of 200 it starts at 50 and spans 100. The name and job title below use the same span.
    Componente& linha = texto(QStringLiteral("lblLinha2"), 115, largura / 4, largura / 2, QString(45, QLatin1Char('_')),
                              false, Alinhamento::Centro);
    linha.abaixoDe = QStringLiteral("lblAtenciosamente");
    Componente& nome = texto(QStringLiteral("nome2"), 120, largura / 4, largura / 2, QString(), true, Alinhamento::Centro);
    nome.abaixoDe = QStringLiteral("lblLinha2");
    Componente& cargo = texto(QStringLiteral("cargo2"), 125, largura / 4, largura / 2, QString(), false,
                              Alinhamento::Centro);
    cargo.abaixoDe = QStringLiteral("nome2");
    // The last component sits at y 125 and is 5 high, so it ends at 130; the band height of 131
    // covers it.
    t.altura = 131;
    return r;
}

TFrmAnexo_Oficio::TFrmAnexo_Oficio(const Sessao& sessao, QWidget* parent)
    : QDialog(parent), m_sessao(sessao)
{
    setObjectName(QStringLiteral("FrmAnexo_Oficio"));
    setWindowTitle(QStringLiteral("Ofício de Encaminhamento"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("  Ofício de Encaminhamento"), this);
    titulo->setObjectName(QStringLiteral("Panel1"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(12);
    titulo->setFont(f);
    layout->addWidget(titulo);
    auto* form = new QFormLayout;
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    form->addRow(QStringLiteral("Nº do Ofício"), Edit2);
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setInputMask(QStringLiteral("00/00/0000"));
    form->addRow(QStringLiteral("Data"), MaskEdit1);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Exmo. Sr. Presidente do VIV-EZ"), this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setPlainText(DestinatarioOficio());
    layout->addWidget(Memo1);
    CheckBox1 = new QCheckBox(QStringLiteral("Imprimir em Papel Timbrado"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Checked by default, so the annex header is left out unless the user clears the box.
    CheckBox1->setChecked(true);
    layout->addWidget(CheckBox1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("&Imprimir"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    botoes->addWidget(BitBtn2);
    botoes->addWidget(BitBtn1);
    layout->addLayout(botoes);
    // Imprimir runs BitBtn1Click without closing the dialog; only Fechar ends it, through reject.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmAnexo_Oficio::showEvent(QShowEvent* e)
{
    // The base handler runs first. FormShow then overwrites the date field, so every time the
    // dialog is shown, a date typed earlier is replaced with today's.
    QDialog::showEvent(e);
    FormShow();
}

void TFrmAnexo_Oficio::FormShow()
{
    MaskEdit1->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TFrmAnexo_Oficio::BitBtn1Click()
{
    // The letter names the reference month; a typed period has none to name.
    if (Tag < 1 || Tag > 12) {
        Mensagens::informa(QStringLiteral("Atenção"), QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!"));
        return;
    }
    // Parsing fails on a blank or half-typed mask and on day and month pairs that do not exist,
    // such as day 31 in a 30-day month. That failure is thrown as ErroConversao rather than shown
    // as a message like the month check above.
    const QDate data = QDate::fromString(MaskEdit1->text(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        throw ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(MaskEdit1->text()));
    // The client record is read again on every print; it supplies the letter's city and the year
    // passed to MesRefMes.
    const ClienteRelatorio cliente = ClienteRelatorio::le(&m_sessao.conexao());
    DadosOficio dados;
    dados.numero = Edit2->text();
    dados.data = data;
    dados.destinatario = Memo1->toPlainText();
    dados.mes = Tag;
    dados.nomeMes = NomeMes(Tag);
    dados.papelTimbrado = CheckBox1->isChecked();
    auto r = CriaRelatorioOficio(dados, cliente);
    VisualizaRelatorio(*r, objectName(), cliente, MesRefMes(Tag, cliente.ano));
}

} // namespace vivez
