/*
 * Registration form for the technical persons responsible for the sending, built on the paged
 * registration form. The constructor creates one data control per field and lays each out with its
 * label. It also binds the type combo and the active check box to the record through the form's
 * binding. camposValidos gates the record on its required fields, and Excluir asks before
 * deleting. The list shows only rows whose type is accountant or accounting technician.
 */
#include "registrations/UTecnicoResponsavel.h"

#include "platform/CampoTexto.h"
#include "platform/Mensagens.h"
#include "registrations/VinculoDados.h"

namespace vivez {

QString TFrmTecnicoResponsavel::sqlListaResponsaveis()
{
    // The query ends with a blank, so text appended to it starts a new token.
    return SqlListaPorTipo(QStringLiteral("TCEPI_RESPOSANVEL"),
                           {QStringLiteral("CONTADOR"), QStringLiteral("TÉCNICO DE CONTABILIDADE")})
         + QLatin1Char(' ');
}

TFrmTecnicoResponsavel::TFrmTecnicoResponsavel(const Sessao& sessao, QWidget* parent)
    : TFrmCadastroPaginas(sessao, CadastroTribunal::Responsavel, sqlListaResponsaveis(),
                          QStringLiteral("Cadastro do Técnico Responsável pelo Envio"), parent)
{
    setObjectName(QStringLiteral("FrmTecnicoResponsavel"));

    LimitaTamanho(edCPF, 11, QStringLiteral("CPF"));
    edCPF->setMinimumWidth(140);
    edCRC = novoEditDados(QStringLiteral("CRC"), 10);
    edNOME = novoEditDados(QStringLiteral("NOME"), 60);
    cbTIPO = new ComboDados;
    cbTIPO->setObjectName(QStringLiteral("cbTIPO"));
    // The field name must be set before the liga call below, because liga copies campo into the
    // binding when it is called; the same holds for chkATIVO.
    cbTIPO->campo = QStringLiteral("TIPO");
    cbTIPO->addItems({QStringLiteral("Contador"), QStringLiteral("Técnico de Contabilidade")});
    edRAZAO = novoEditDados(QStringLiteral("RAZAO"), 70);
    edCNPJ = novoEditDados(QStringLiteral("CNPJ"), 14);
    edDDDFONE = novoEditDados(QStringLiteral("DDDFONE"), 2);
    edFONE = novoEditDados(QStringLiteral("FONE"), 8);
    edCELULAR = novoEditDados(QStringLiteral("CELULAR"), 8);
    edEMAIL = novoEditDados(QStringLiteral("EMAIL"), 50);
    edENDERECO = novoEditDados(QStringLiteral("ENDERECO"), 50);
    edNUMERO = novoEditDados(QStringLiteral("NUMERO"), 4);
    edCOMPLEMENTO = novoEditDados(QStringLiteral("COMPLEMENTO"), 50);
    edBAIRRO = novoEditDados(QStringLiteral("BAIRRO"), 30);
    edMUNICIPIO = novoEditDados(QStringLiteral("MUNICIPIO"), 60);
    edESTADO = novoEditDados(QStringLiteral("ESTADO"), 2);
    edCEP = novoEditDados(QStringLiteral("CEP"), 8);
    chkATIVO = new CheckDados;
    chkATIVO->setObjectName(QStringLiteral("chkATIVO"));
    chkATIVO->setText(QStringLiteral("Desativar esse Responsável"));
    chkATIVO->campo = QStringLiteral("ATIVO");

    adicionaCampo(QStringLiteral("CPF:"), edCPF);
    adicionaCampo(QStringLiteral("CRC:"), edCRC);
    adicionaCampo(QStringLiteral("Nome do Responsável:"), edNOME);
    adicionaCampo(QStringLiteral("Tipo do Responsável:"), cbTIPO);
    adicionaCampo(QStringLiteral("Razão Social:"), edRAZAO);
    adicionaCampo(QStringLiteral("CNPJ:"), edCNPJ);
    adicionaCampo(QStringLiteral("DDD:"), edDDDFONE);
    adicionaCampo(QStringLiteral("Telefone:"), edFONE);
    adicionaCampo(QStringLiteral("Celular:"), edCELULAR);
    adicionaCampo(QStringLiteral("e-mail:"), edEMAIL);
    adicionaCampo(QStringLiteral("Endereço:"), edENDERECO);
    adicionaCampo(QStringLiteral("Número:"), edNUMERO);
    adicionaCampo(QStringLiteral("Complemento:"), edCOMPLEMENTO);
    adicionaCampo(QStringLiteral("Bairro:"), edBAIRRO);
    adicionaCampo(QStringLiteral("Cidade:"), edMUNICIPIO);
    adicionaCampo(QStringLiteral("UF:"), edESTADO);
    adicionaCampo(QStringLiteral("CEP:"), edCEP);
    adicionaCampo(QString(), chkATIVO);
    // Item 0 (Contador) stores "1" and item 1 (Técnico de Contabilidade) stores "2". A stored
    // value outside this list leaves the combo on no item, and camposValidos then finds its text
    // empty and refuses the record.
    vinculo()->liga(cbTIPO, {QStringLiteral("1"), QStringLiteral("2")});
    // Checked means deactivated ("N"); a new row keeps a null until the box is clicked.
    vinculo()->liga(chkATIVO, QStringLiteral("N"), QStringLiteral("S"));
}

bool TFrmTecnicoResponsavel::camposValidos()
{
    // The checks run left to right and stop at the first that fails. So cpfValido only sees a CPF
    // that has text, and the type is checked last; a combo showing no item has empty text and
    // fails here.
    return obrigatorio(temTexto(edCPF), QStringLiteral("CPF do Agente"), edCPF) && cpfValido()
        && obrigatorio(temTexto(edNOME), QStringLiteral("Nome do Responsável"), edNOME)
        && obrigatorio(temTexto(edEMAIL), QStringLiteral("e-mail"), edEMAIL)
        && obrigatorio(temTexto(edMUNICIPIO), QStringLiteral("Cidade"), edMUNICIPIO)
        && obrigatorio(temTexto(edESTADO), QStringLiteral("UF"), edESTADO)
        && obrigatorio(!cbTIPO->currentText().trimmed().isEmpty(), QStringLiteral("Tipo do Responsável"), cbTIPO);
}

void TFrmTecnicoResponsavel::Excluir()
{
    // The question comes first; with no record nothing more happens.
    if (Mensagens::confirma(TituloCadastro, QStringLiteral("Deseja Realmente Excluir o Agente Político?"))
        && R.Active() && !R.IsEmpty())
        excluiRegistro();
    // modoConsulta runs whatever the answer, so the form returns to browsing even when nothing was
    // deleted.
    modoConsulta();
}

} // namespace vivez
