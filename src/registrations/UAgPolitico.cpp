/*
 * Form to register political agents, built on the paged registration base for
 * CadastroTribunal::Agente. Its list query reads TCEPI_AGENTEPOLITICO filtered by five type names.
 * The constructor adds field-bound edits with length limits, a date edit and a type combo whose
 * six items are bound to codes. A notice above the fields explains that the date sets the export
 * month. Validation requires every field in screen order plus a valid CPF. Deletion requires a
 * selected row and a confirmation.
 */
#include "registrations/UAgPolitico.h"

#include "platform/CampoTexto.h"
#include "platform/Mensagens.h"
#include "registrations/VinculoDados.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vivez {

// SqlListaPorTipo gets the table and the type names; the result is followed by one blank.
QString TFrmAgPolitico::sqlListaAgentes()
{
    return SqlListaPorTipo(QStringLiteral("TCEPI_AGENTEPOLITICO"),
                           {QStringLiteral("PREFEITO"), QStringLiteral("VICE-PREFEITO"), QStringLiteral("VEREADOR"),
                            QStringLiteral("VEREADOR-PRESIDENTE"), QStringLiteral("SECRETARIO MUNICIPAL")})
         + QLatin1Char(' ');
}

TFrmAgPolitico::TFrmAgPolitico(const Sessao& sessao, QWidget* parent)
    : TFrmCadastroPaginas(sessao, CadastroTribunal::Agente, sqlListaAgentes(),
                          QStringLiteral("Cadastro de Agente Político"), parent)
{
    setObjectName(QStringLiteral("FrmAgPolitico"));

    // The date edit is not made by novoEditDados, so its column is set by hand.
    edDATA = new DataEditDados;
    edDATA->setObjectName(QStringLiteral("edDATA"));
    edDATA->campo = QStringLiteral("DATA");
    // edCPF comes from the base form; here it is held to 15 characters on column CPF.
    LimitaTamanho(edCPF, 15, QStringLiteral("CPF"));
    edCPF->setMinimumWidth(150);
    // The second argument is the edit's length limit, e.g. 2 characters for UF.
    edRG = novoEditDados(QStringLiteral("RG"), 10);
    edORGAO = novoEditDados(QStringLiteral("ORGAO"), 10);
    edNOME = novoEditDados(QStringLiteral("NOME"), 60);
    edMUNICIPIO = novoEditDados(QStringLiteral("MUNICIPIO"), 60);
    edUF = novoEditDados(QStringLiteral("UF"), 2);
    edEMAIL = novoEditDados(QStringLiteral("EMAIL"), 50);
    cbTIPO = new ComboDados;
    cbTIPO->setObjectName(QStringLiteral("cbTIPO"));
    cbTIPO->campo = QStringLiteral("TIPO");
    cbTIPO->addItems({QStringLiteral("PREFEITO"), QStringLiteral("VICE-PREFEITO"), QStringLiteral("VEREADOR"),
                      QStringLiteral("VEREADOR-PRESIDENTE"), QStringLiteral("SECRETÁRIO MUNICIPAL"),
                      QStringLiteral("OUTROS")});

    adicionaCampo(QStringLiteral("Data de Cadastro:"), edDATA);
    adicionaCampo(QStringLiteral("CPF do Agente:"), edCPF);
    adicionaCampo(QStringLiteral("RG do Agente:"), edRG);
    adicionaCampo(QStringLiteral("Orgão Expedidor:"), edORGAO);
    adicionaCampo(QStringLiteral("Nome do Agente:"), edNOME);
    adicionaCampo(QStringLiteral("Cidade:"), edMUNICIPIO);
    adicionaCampo(QStringLiteral("UF:"), edUF);
    adicionaCampo(QStringLiteral("e-mail:"), edEMAIL);
    adicionaCampo(QStringLiteral("Tipo de Agente Político:"), cbTIPO);
    // The six items are paired, in order, with codes "1" to "6", e.g. VEREADOR with "3".
    // Reordering the items changes the stored codes.
    vinculo()->liga(cbTIPO, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                             QStringLiteral("5"), QStringLiteral("6")});

    auto* aviso = new QLabel(QStringLiteral(
        "A Data de Cadastro define o mês de referência em que o cadastro do Agente Político será exportado:\n"
        "informe uma data dentro de Janeiro de 2010 (ex.: 01/01/2010) para que ele vá nos arquivos de Janeiro de 2010."));
    aviso->setObjectName(QStringLiteral("lblAvisoData"));
    aviso->setWordWrap(true);
    // Position 1 puts the notice after the page's first widget. The cast assumes the page's layout
    // is a QVBoxLayout.
    static_cast<QVBoxLayout*>(tsCadastro->layout())->insertWidget(1, aviso);
}

bool TFrmAgPolitico::camposValidos()
{
    // && stops at the first failed check, so only one field is reported at a time. cpfValido only
    // runs once the CPF has text.
    return obrigatorio(!VinculoDados::dataVazia(edDATA), QStringLiteral("Data de Cadastro"), edDATA)
        && obrigatorio(temTexto(edCPF), QStringLiteral("CPF do Agente"), edCPF) && cpfValido()
        && obrigatorio(temTexto(edRG), QStringLiteral("RG do Agente"), edRG)
        && obrigatorio(temTexto(edORGAO), QStringLiteral("Orgão Expedidor"), edORGAO)
        && obrigatorio(temTexto(edNOME), QStringLiteral("Nome do Agente"), edNOME)
        && obrigatorio(temTexto(edMUNICIPIO), QStringLiteral("Cidade"), edMUNICIPIO)
        && obrigatorio(temTexto(edUF), QStringLiteral("UF"), edUF)
        && obrigatorio(temTexto(edEMAIL), QStringLiteral("e-mail"), edEMAIL)
        && obrigatorio(!cbTIPO->currentText().trimmed().isEmpty(), QStringLiteral("Tipo de Agente Político"), cbTIPO);
}

void TFrmAgPolitico::Excluir()
{
    // With no list or no row selected, the method only explains how to select and leaves the mode
    // as it is.
    if (!R.Active() || R.IsEmpty()) {
        Mensagens::texto(TituloCadastro,
                         QStringLiteral("Nenhum Agente Político foi selecionado!!!\n"
                                        "Para selecionar dê um duplo click no Agente Político que deseja excluir!!!"));
        return;
    }
    if (Mensagens::confirma(TituloCadastro, QStringLiteral("Deseja Realmente Excluir o Agente Político?")))
        excluiRegistro();
    // Back to browsing whether or not the deletion was confirmed.
    modoConsulta();
}

} // namespace vivez
