/*
 * Builds the form that ties a political agent to a budget unit over a period, for whichever table
 * its Textos name, on top of TFrmCadastro's record R and its list. Typed codes are resolved when
 * their field is left or through the two search dialogs, and every lookup writes into R through
 * defineCampos, only while R is in Edit or Insert. Each button runs its step through
 * executaComando. Two steps work on the whole table: ExcluirTodos deletes every row in one
 * transaction, and CadastraTodasUnidades appends one row per budget unit, saves them together and
 * puts the typed record back if anything fails.
 */
#include "registrations/CadastroPorUnidade.h"

#include "data/CadastrosTribunal.h"
#include "data/Cliente.h"
#include "data/TrataErro.h"
#include "platform/Mensagens.h"
#include "registrations/PesqAgentePublico.h"
#include "registrations/PesqUnidadeOrc.h"
#include "registrations/UnidadesOrcamentarias.h"
#include "registrations/VinculoDados.h"
#include "text/UFuncoesTexto.h"
#include "ui/CursorEspera.h"
#include "ui/UFundo.h"

#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace vivez {

namespace {

// A field shown from the record, never typed into.
EditDados* editLeitura(const QString& campo, int tamanho)
{
    // With NoFocus the tab order passes over these fields, so input goes only to the code fields
    // and the dates.
    EditDados* e = novoEditDados(campo, tamanho);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The object name is "ed" plus the field, so "DTINI" gives "edDTINI".
DataEditDados* editData(const char* campo)
{
    auto* d = new DataEditDados;
    d->campo = QLatin1String(campo);
    d->setObjectName(QStringLiteral("ed") + d->campo);
    return d;
}

// The value lists built by SaiCodigoAgente and PesquisaAgente follow this order; an empty value
// list clears all three fields, since QVariantList::value gives a null QVariant past its end.
const QStringList CamposAgente = {QStringLiteral("CODIGO_AG"), QStringLiteral("CPF"), QStringLiteral("NOME")};
const QStringList CamposUnidade = {QStringLiteral("UNIDADE"), QStringLiteral("NOME_UNIDADE")};

} // namespace

TFrmCadastroPorUnidade::TFrmCadastroPorUnidade(const Sessao& sessao, CadastroTribunal cadastro, const Textos& textos,
                                               QWidget* parent)
    : TFrmCadastro(sessao, cadastro, textos.topicoAjuda, parent)
    , m_textos(textos)
{
    setWindowTitle(textos.titulo);
    resize(820, 600);

    edCODIGO_AG = novoEditDados(QStringLiteral("CODIGO_AG"), 10);
    edCODIGO_AG->setFixedWidth(90);
    btnPesqAgente = novoBotao("btnPesqAgente", QStringLiteral("..."), 55);
    btnPesqAgente->setToolTip(QStringLiteral("Pesquisar Agente Político"));
    btnPesqAgente->setFixedWidth(32);
    edCPF = editLeitura(QStringLiteral("CPF"), 15);
    edCPF->setFixedWidth(140);
    edNOME = editLeitura(QStringLiteral("NOME"), 60);
    edUNIDADE = novoEditDados(QStringLiteral("UNIDADE"), 10);
    edUNIDADE->setFixedWidth(90);
    btnPesqUnidade = novoBotao("btnPesqUnidade", QStringLiteral("..."), 55);
    btnPesqUnidade->setToolTip(QStringLiteral("Pesquisar Unidade Orçamentária"));
    btnPesqUnidade->setFixedWidth(32);
    edNOME_UNIDADE = editLeitura(QStringLiteral("NOME_UNIDADE"), 80);
    edDTINI = editData("DTINI");
    edDTFIM = editData("DTFIM");
    btnTodasUnidades = novoBotao("btnTodasUnidades", textos.botaoTodas, 55);
    btnExcluirTodos = novoBotao("btnExcluirTodos", QStringLiteral("&Excluir Todos"));
    lblAviso = new QLabel(QStringLiteral("Atenção! não cadastre o mesmo %1\npara a mesma unidade no mesmo período!")
                              .arg(textos.pessoa));
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));

    // The two codes and the dates go through registraCampo; the three read-only fields are only
    // bound to the record so that they show its values.
    registraCampo(edCODIGO_AG);
    registraCampo(edUNIDADE);
    registraCampo(edDTINI);
    registraCampo(edDTFIM);
    vinculo()->liga(edCPF);
    vinculo()->liga(edNOME);
    vinculo()->liga(edNOME_UNIDADE);

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Agente Político:")), 0, 0);
    campos->addWidget(edCODIGO_AG, 0, 1);
    campos->addWidget(btnPesqAgente, 0, 2);
    campos->addWidget(edCPF, 0, 3);
    campos->addWidget(edNOME, 0, 4);
    campos->addWidget(new QLabel(QStringLiteral("Unidade Orçamentária:")), 1, 0);
    campos->addWidget(edUNIDADE, 1, 1);
    campos->addWidget(btnPesqUnidade, 1, 2);
    campos->addWidget(edNOME_UNIDADE, 1, 3, 1, 2);
    auto* datas = new QHBoxLayout;
    datas->addWidget(new QLabel(QStringLiteral("Data Início:")));
    datas->addWidget(edDTINI);
    datas->addSpacing(16);
    datas->addWidget(new QLabel(QStringLiteral("Data Final:")));
    datas->addWidget(edDTFIM);
    datas->addSpacing(16);
    datas->addWidget(lblAviso);
    datas->addStretch();
    campos->addLayout(datas, 2, 0, 1, 5);
    campos->addWidget(btnTodasUnidades, 3, 0, 1, 5, Qt::AlignLeft);
    campos->setColumnStretch(4, 1);

    auto* topo = criaBarraSuperior();
    topo->addWidget(btnExcluirTodos);
    topo->addStretch();
    topo->addWidget(btnAjuda);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addLayout(campos);
    principal->addWidget(DBGrid1, 1);
    principal->addLayout(criaBarraInferior());

    // The list's columns and their titles.
    cdsLista.AddField(QStringLiteral("CODIGO"), FieldType::Integer).SetDisplayLabel(QStringLiteral("COD"));
    // Kept in the list's data but not shown as a column.
    cdsLista.AddField(QStringLiteral("CODIGO_AG"), FieldType::Integer).SetVisible(false);
    cdsLista.AddField(QStringLiteral("UNIDADE"), FieldType::String, 10).SetDisplayLabel(QStringLiteral("COD"));
    cdsLista.AddField(QStringLiteral("NOME_UNIDADE"), FieldType::String, 80).SetDisplayLabel(QStringLiteral("UNIDADE"));

    // One lambda serves all four buttons: the pointer to member picks the step, and executaComando
    // wraps every click.
    const auto liga = [this](QPushButton* b, void (TFrmCadastroPorUnidade::*passo)()) {
        connect(b, &QPushButton::clicked, this, [this, passo] { executaComando([this, passo] { (this->*passo)(); }); });
    };
    liga(btnPesqAgente, &TFrmCadastroPorUnidade::PesquisaAgente);
    liga(btnPesqUnidade, &TFrmCadastroPorUnidade::PesquisaUnidade);
    liga(btnTodasUnidades, &TFrmCadastroPorUnidade::CadastraTodasUnidades);
    liga(btnExcluirTodos, &TFrmCadastroPorUnidade::ExcluirTodos);
    // The codes are looked up when the field is left after a change.
    m_saidas.aoSair(edCODIGO_AG, [this] { executaComando([this] { SaiCodigoAgente(); }); });
    m_saidas.aoSair(edUNIDADE, [this] { executaComando([this] { SaiCodigoUnidade(); }); });
}

QString TFrmCadastroPorUnidade::sqlLista() const
{
    // The list comes from the table and alias in Textos; sqlNavegacao returns this same query.
    return SqlAgentePorUnidade(m_textos.tabela, m_textos.alias, true);
}

bool TFrmCadastroPorUnidade::editando() const
{
    // Lookups and searches write into R only in these two states; in browse they leave the fields
    // alone.
    return R.State() == DataSetState::Edit || R.State() == DataSetState::Insert;
}

void TFrmCadastroPorUnidade::defineCampos(const QStringList& campos, const QVariantList& valores)
{
    // Values of the database's rows: a name longer than the form's column is
    // shown as far as the column goes, as the list shows it.
    for (int i = 0; i < campos.size(); ++i) {
        Field& f = R.FieldByName(campos[i]);
        f.SetValue(f.Converte(valores.value(i), Field::TextoLongo::Corta));
    }
}

void TFrmCadastroPorUnidade::SaiCodigoAgente()
{
    const QString texto = edCODIGO_AG->text();
    // An empty code, or a record not being edited, changes nothing and shows no message.
    if (texto.isEmpty() || !editando())
        return;
    bool numero = false;
    // A text that is not a number, such as "12a", leaves numero false and ends like an unknown
    // code: fields cleared and the not-found message.
    const int codigo = AparaTexto(texto).toInt(&numero);
    if (numero) {
        Consulta q(&conexao());
        q.setSQL(QStringLiteral("SELECT CODIGO,  CPF,  NOME FROM TCEPI_AGENTEPOLITICO WHERE CODIGO = :CODIGO"));
        q.ParamByName(QStringLiteral("CODIGO")).setAsInteger(codigo);
        q.Open();
        if (!q.IsEmpty()) {
            defineCampos(CamposAgente, {q.FieldByName(QStringLiteral("CODIGO")).Value(),
                                        q.FieldByName(QStringLiteral("CPF")).Value(),
                                        q.FieldByName(QStringLiteral("NOME")).Value()});
            return;
        }
    }
    // Reached for a non-numeric code or one with no row; the empty list nulls CODIGO_AG, CPF and
    // NOME.
    defineCampos(CamposAgente, {});
    Mensagens::texto(TituloCadastro, QStringLiteral("Código do Agente Político não Encontrada!"));
}

void TFrmCadastroPorUnidade::SaiCodigoUnidade()
{
    // Emptiness is tested on the raw text, and the trimmed code is what the query looks up.
    const QString codigo = AparaTexto(edUNIDADE->text());
    if (edUNIDADE->text().isEmpty() || !editando())
        return;
    // The unit whose code is the one typed.
    Consulta q(&conexao());
    // Units with PODER 99 never match, so typing one of their codes ends in the not-found message.
    q.setSQL(QStringLiteral("SELECT DISTINCT CODLO, NOME FROM TABUNIDADE WHERE PODER <> 99 AND CODLO = :CODLO"));
    q.ParamByName(QStringLiteral("CODLO")).setAsString(codigo);
    q.Open();
    if (!q.IsEmpty()) {
        defineCampos(CamposUnidade, {q.FieldByName(QStringLiteral("CODLO")).Value(),
                                     q.FieldByName(QStringLiteral("NOME")).Value()});
        return;
    }
    q.Close();
    defineCampos(CamposUnidade, {});
    Mensagens::texto(TituloCadastro, QStringLiteral("Unidade Orçamentária não Encontrada!"));
}

void TFrmCadastroPorUnidade::PesquisaAgente()
{
    TFrmPesqAgentePublico pesquisa(conexao(), this);
    // Leaving the search without OK keeps the fields as they were.
    if (MostraFormModal(&pesquisa) == mrOk && editando()) {
        // OK with no row chosen clears the agent fields.
        if (pesquisa.temEscolha())
            defineCampos(CamposAgente, {pesquisa.Query1.FieldByName(QStringLiteral("CODIGO")).Value(),
                                        pesquisa.Query1.FieldByName(QStringLiteral("CPF")).Value(),
                                        pesquisa.Query1.FieldByName(QStringLiteral("NOME")).Value()});
        else
            defineCampos(CamposAgente, {});
    }
    // Focus goes back to the agent code whether or not the dialog was confirmed.
    edCODIGO_AG->setFocus();
}

void TFrmCadastroPorUnidade::PesquisaUnidade()
{
    TFrmPesqUnidadeOrc pesquisa(conexao(), this);
    if (MostraFormModal(&pesquisa) == mrOk && editando()) {
        if (pesquisa.temEscolha())
            defineCampos(CamposUnidade, {pesquisa.Query1.FieldByName(QStringLiteral("CODLO")).Value(),
                                         pesquisa.Query1.FieldByName(QStringLiteral("NOME")).Value()});
        else
            defineCampos(CamposUnidade, {});
    }
    edCODIGO_AG->setFocus();
}

void TFrmCadastroPorUnidade::Excluir()
{
    // With the record closed or empty there is nothing to delete; otherwise Ok() follows the
    // Delete.
    if (!R.Active() || R.IsEmpty())
        return;
    R.Delete();
    Ok();
}

void TFrmCadastroPorUnidade::ExcluirTodos()
{
    if (!Mensagens::confirma(TituloCadastro, m_textos.perguntaExcluirTodos))
        return;
    try {
        const CursorEspera espera;
        // The commit is reached only after the DELETE has run; an exception leaves the guard
        // without it.
        GuardaTransacao transacao(conexao().banco(), GuardaTransacao::Gravacao);
        Consulta exclusao(&conexao());
        // No WHERE: every row of the table is deleted, not only those shown in the list.
        exclusao.setSQL(QStringLiteral("DELETE FROM ") + m_textos.tabela);
        exclusao.ExecSQL();
        transacao.commit();
    } catch (const ErroBanco& e) {
        // A row another task holds or changed: nothing was removed, and the
        // record being typed stays as it is.
        if (!EhConflitoConcorrente(e.causa()))
            throw;
        TrataErroBanco(e);
        return;
    }
    // The list is reopened so the grid shows the table after the delete.
    abreLista(sqlLista());
    Mensagens::texto(TituloCadastro, QStringLiteral("Operação Realizada com Sucesso!"));
}

void TFrmCadastroPorUnidade::CadastraTodasUnidades()
{
    // An agent code and a start date are required; the end date may be empty.
    if (AparaTexto(edCODIGO_AG->text()).isEmpty()) {
        Mensagens::texto(TituloCadastro,
                         QStringLiteral("Selecione um Agente Político Antes de Continuar!, Operação Cancelada."));
        return;
    }
    if (VinculoDados::dataVazia(edDTINI)) {
        Mensagens::texto(TituloCadastro, QStringLiteral("Data Inicial não pode Ser Vázia!, Operação Cancelada."));
        return;
    }
    if (!Mensagens::confirma(TituloCadastro, m_textos.perguntaTodas))
        return;

    // The units are those of the client's year, with the first day of that year as the query's
    // start parameter.
    const int ano = AnoDoCliente(conexao());
    Consulta unidades(&conexao());
    unidades.setSQL(SqlUnidadesOrcamentarias(m_textos.apagarSoComUnidade));
    unidades.ParamByName(ParametroInicioAno).setValue(QDate(ano, 1, 1));
    unidades.Open();
    if (unidades.IsEmpty()) {
        unidades.Close();
        Mensagens::texto(TituloCadastro, QStringLiteral("Nenhuma Unidade Orçamentária Encontrada, Operação Cancelada!"));
        return;
    }

    // The record as typed, to come back to when the database refuses a row.
    // The row being edited itself is left as it is in the database: every
    // unit gets a new row.
    const bool inserindo = R.State() == DataSetState::Insert;
    // A record being inserted has no saved code yet, so 0 is what voltaAoDigitado reopens.
    const QVariant codigoOriginal = inserindo ? QVariant(0) : R.FieldByName(QStringLiteral("CODIGO")).Value();
    QStringList nomes;
    QVariantList digitado;
    // Every field but CODIGO is kept by name, so voltaAoDigitado can put the typed values back
    // with defineCampos.
    for (int i = 0; i < R.FieldCount(); ++i)
        if (R.Fields(i).FieldName() != QLatin1String("CODIGO")) {
            nomes.append(R.Fields(i).FieldName());
            digitado.append(R.Fields(i).Value());
        }
    const QVariant agente = R.FieldByName(QStringLiteral("CODIGO_AG")).Value();
    const QVariant inicio = R.FieldByName(QStringLiteral("DTINI")).Value();
    // An empty end date is written as null rather than as the field's value.
    const QVariant fim = VinculoDados::dataVazia(edDTFIM) ? QVariant() : R.FieldByName(QStringLiteral("DTFIM")).Value();

    // Reopens the record at its original code, appends when it was new or no row came back,
    // otherwise edits it, then restores the typed values.
    const auto voltaAoDigitado = [&] {
        reabreRegistro(codigoOriginal);
        if (inserindo || R.IsEmpty())
            R.Append();
        else
            R.Edit();
        defineCampos(nomes, digitado);
    };

    bool gravado = false;
    bool postando = false;
    try {
        // The typed changes are dropped, and R is reopened at code 0, the same code 345 uses for a
        // new record, before the rows are appended.
        R.Cancel();
        reabreRegistro(0);
        // The query may repeat a CODLO; with units A, A, B only two rows are appended.
        QSet<QString> feitas;
        for (unidades.First(); !unidades.Eof(); unidades.Next()) {
            const QString codlo = unidades.FieldByName(QStringLiteral("CODLO")).AsString();
            if (feitas.contains(codlo))
                continue;
            feitas.insert(codlo);
            R.Append();
            // Each appended row starts with CODIGO 0.
            R.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(0);
            defineCampos({QStringLiteral("CODIGO_AG"), QStringLiteral("UNIDADE"), QStringLiteral("NOME_UNIDADE"),
                          QStringLiteral("DTINI"), QStringLiteral("DTFIM")},
                         {agente, codlo, unidades.FieldByName(QStringLiteral("NOME")).Value(), inicio, fim});
            // Tells the catch whether the failure came from Post, whose error the dataset has
            // already shown.
            postando = true;
            R.Post();
            postando = false;
        }
        unidades.Close();
        // Every unit's row in one transaction: all of them are written, or none.
        gravado = GravacaoRegistro(R, conexao()).salvaTodos();
    } catch (const EAbort&) {
    } catch (const Excecao& e) {
        if (!postando) // a refused post has been shown by the dataset's event
            TrataErroBanco(e);
    } catch (const std::exception& e) {
        TrataErroBanco(e);
    }
    // On any failure CancelUpdates drops every appended row before the typed record is restored.
    if (!gravado) {
        R.CancelUpdates();
        voltaAoDigitado();
        return;
    }
    Mensagens::texto(TituloCadastro, m_textos.sucessoTodas);
    Ok();
}

} // namespace vivez
